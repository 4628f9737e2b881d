#include "plugins/utility/vumo_lyrics/lyrics_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/view_source.h"
#include "plugins/utility/vumo_lyrics/lyrics_settings.h"
#include "plugins/utility/vumo_lyrics/resource.h"
#include "shared/web_address/web_address.h"

#include <algorithm>

namespace {

constexpr unsigned follow_milliseconds = 300;
constexpr int minimum_size = 200, margin = 7;

lyrics_window* the_window = nullptr;

std::mutex queue_lock;
std::vector<list_info> queued;

std::wstring tag_lyrics(const list_info& track) {
    if (track.path.empty() || track.path.find(L"://") != std::wstring::npos)
        return {};
    const component_ptr<stream> source = core::create_stream(track.path.c_str(), false);
    if (!source)
        return {};
    const component_ptr<tag> fields = core::create_tag(source.get(), &track);
    const wchar_t* lyrics = fields ? fields->get_field(L"LYRICS") : nullptr;
    return lyrics ? lyrics : L"";
}

const list_info* playing_or_selected(std::optional<list_info>& playing, std::vector<list_info*>& selected) {
    if (play_manager* player = core::get_player(true); player && player->is_playing())
        if ((playing = player->get_current()))
            return &*playing;
    for (auto view : components<view_source>())
        if (view->is_main_list()) {
            view->get_selected_data(selected);
            return selected.empty() ? nullptr : selected.front();
        }
    return nullptr;
}

} // namespace

lyrics_content lyrics_for(const list_info* track) {
    const lyrics_settings& settings = current_lyrics_settings();
    if (track && settings.prefer_tag)
        if (std::wstring text = tag_lyrics(*track); !text.empty())
            return {lyrics_mode::text, std::move(text)};
    if (settings.site.empty())
        return {lyrics_mode::text, L"가사 사이트 주소가 설정되어 있지 않습니다"};
    const std::wstring query = track ? format_address(settings.query, *track) : L"";
    return {lyrics_mode::page, settings.site + L"?" + query};
}

lyrics_window::lyrics_window() : framed_dialog(IDD_LYRICS) {
    snaps_to_windows = true;
}

lyrics_window* lyrics_window::open_one() {
    return the_window && the_window->hwnd ? the_window : nullptr;
}

void lyrics_window::show_lyrics(const list_info* track) {
    const lyrics_content content = lyrics_for(track);
    if (lyrics_window* window = open_one()) {
        window->display(content);
        ShowWindow(window->hwnd, SW_SHOW);
        return;
    }
    {
        const std::lock_guard lock(queue_lock);
        the_window = new lyrics_window;
    }
    the_window->content_ = content;
    HWND owner = nullptr;
    if (auto main = first_component<main_window>())
        owner = main->get_hwnd();
    if (!the_window->open(owner)) {
        const std::lock_guard lock(queue_lock);
        delete the_window;
        the_window = nullptr;
    }
}

void lyrics_window::toggle() {
    if (lyrics_window* window = open_one()) {
        PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
        return;
    }
    std::optional<list_info> playing;
    std::vector<list_info*> selected;
    show_lyrics(playing_or_selected(playing, selected));
}

void lyrics_window::queue_track(const list_info& track) {
    const std::lock_guard lock(queue_lock);
    if (the_window)
        queued.push_back(track);
}

void lyrics_window::follower::on_timer() {
    std::optional<list_info> newest;
    {
        const std::lock_guard lock(queue_lock);
        if (!queued.empty())
            newest = queued.back();
        queued.clear();
    }
    if (lyrics_window* window = open_one(); window && newest) {
        window->display(lyrics_for(&*newest));
        ShowWindow(window->hwnd, SW_SHOW);
    }
}

void lyrics_window::on_create() {
    const std::wstring& site = current_lyrics_settings().site;
    set_title(site.empty() ? L"가사창" : L"가사창 - " + site);
    browser_.create(hwnd, IDC_BROWSER);
    const config_section settings = own_config_section();
    const int width = settings.read_int(L"window_width", 420), height = settings.read_int(L"window_height", 520);
    MoveWindow(hwnd, settings.read_int(L"window_x", 0), settings.read_int(L"window_y", 0), width, height, FALSE);
    lay_out_controls();
    display(content_);
    follower_.set(follow_milliseconds);
}

void lyrics_window::display(const lyrics_content& content) {
    if (content.text.empty())
        return;
    content_ = content;
    const bool text = content.mode == lyrics_mode::text;
    ShowWindow(browser_.window(), text ? SW_HIDE : SW_SHOW);
    ShowWindow(item(IDC_TAG_LYRICS), text ? SW_SHOW : SW_HIDE);
    if (text) {
        set_text(IDC_TAG_LYRICS, content.text);
        SendMessageW(item(IDC_TAG_LYRICS), EM_SETSEL, WPARAM(-1), 0);
    } else {
        browser_.navigate(content.text);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void lyrics_window::lay_out_controls() {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = std::max<int>(0, client.right - 2 * margin),
              height = std::max<int>(0, client.bottom - 2 * margin);
    for (HWND control : {browser_.window(), item(IDC_TAG_LYRICS)})
        MoveWindow(control, margin, margin, width, height, TRUE);
}

void lyrics_window::keep_minimum_size() {
    if (IsIconic(hwnd) || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd))
        return;
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    if (frame.right - frame.left >= minimum_size && frame.bottom - frame.top >= minimum_size)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, std::max<int>(frame.right - frame.left, minimum_size),
                 std::max<int>(frame.bottom - frame.top, minimum_size), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void lyrics_window::store_position() const {
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    const config_section settings = own_config_section();
    settings.write_int(L"window_x", frame.left);
    settings.write_int(L"window_y", frame.top);
    settings.write_int(L"window_width", frame.right - frame.left);
    settings.write_int(L"window_height", frame.bottom - frame.top);
}

LRESULT lyrics_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        keep_minimum_size();
        lay_out_controls();
        break;
    case WM_SETFOCUS:
        SendMessageW(item(IDC_TAG_LYRICS), EM_SETSEL, WPARAM(-1), 0);
        break;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lparam) == item(IDC_TAG_LYRICS))
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        break;
    case WM_DESTROY:
        follower_.kill();
        browser_.release();
        store_position();
        break;
    }
    return framed_dialog::dialog_proc(message, wparam, lparam);
}

// The dialog selects an edit's text as it gives it the focus; lyrics are for reading.
void lyrics_window::on_command(int id, int code) {
    if (id == IDC_TAG_LYRICS && code == EN_SETFOCUS)
        SendMessageW(item(IDC_TAG_LYRICS), EM_SETSEL, WPARAM(-1), 0);
}

void lyrics_window::on_closed() {
    {
        const std::lock_guard lock(queue_lock);
        the_window = nullptr;
        queued.clear();
    }
    delete this;
}
