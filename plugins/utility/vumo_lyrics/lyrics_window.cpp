/*
 * Shows the lyrics of a track as text or as a web page in a single skinned, resizable window.
 * lyrics_for picks the content: the file's own tag if that is preferred, else an address made from
 * site and query. show_lyrics fills the open window or makes one; while it is open, queue_track
 * collects started tracks under queue_lock and the timer displays the newest. A size change
 * composes the skin, places the controls and then draws the title. Closing stops the timer, lets
 * go of the browser and stores the position before the skin and the queue are dropped.
 */
#include "plugins/utility/vumo_lyrics/lyrics_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/ui/side_window_place.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/view_source.h"
#include "plugins/utility/vumo_lyrics/lyrics_settings.h"
#include "plugins/utility/vumo_lyrics/resource.h"
#include "plugins/utility/vumo_lyrics/sheets.h"
#include "shared/web_address/web_address.h"

#include <algorithm>

namespace {

constexpr unsigned follow_milliseconds = 300;
constexpr int default_width = 420, default_height = 520, minimum_size = 200;
// The browser and the edit lie on the page of the skin, 18 pixels in from the sides, below the caption.
constexpr POINT content_origin{18, 32};
// These count both sides together: 18 pixels left and 18 right make 36, and 32 above with 22 below
// make 54.
constexpr int content_margin_x = 36, content_margin_y = 54;
constexpr POINT title_origin{14, 7};
constexpr int title_margin = 29, title_height = 14;
constexpr COLORREF title_colour = RGB(0xD9, 0xDF, 0xEA);
constexpr unsigned close_command = IDCANCEL;

constexpr piece_code piece_codes[] = {piece_top_left,    piece_top,    piece_top_right,
                                      piece_left,        piece_centre, piece_right,
                                      piece_bottom_left, piece_bottom, piece_bottom_right};
// build_skin pairs codes and source rectangles by index, so both lists need the same length and
// the same order.
static_assert(std::size(piece_codes) == std::size(lyrics_sheet::pieces));

// Where the window stood and how large it was when it last closed.
constexpr place_row place_rows[] = {
    place_row::at<&window_place::x>(L"window_x", 0),
    place_row::at<&window_place::y>(L"window_y", 0),
    place_row::at<&window_place::width>(L"window_width", default_width),
    place_row::at<&window_place::height>(L"window_height", default_height),
};

// Each edge resizes the window along its whole length, and each corner both ways; the close button stays clear.
RECT grip_of_piece(piece_code code) {
    constexpr int edge = 5, corner = 10;
    const int right = lyrics_sheet::design.right, bottom = lyrics_sheet::design.bottom;
    switch (code) {
    case piece_top_left:
        return {0, 0, corner, corner};
    case piece_top:
        return {corner, 0, right - corner, edge};
    case piece_top_right:
        return {right - corner, 0, right, lyrics_sheet::close.place.top};
    case piece_left:
        return {0, corner, edge, bottom - corner};
    case piece_right:
        return {right - edge, corner, right, bottom - corner};
    case piece_bottom_left:
        return {0, bottom - corner, corner, bottom};
    case piece_bottom:
        return {corner, bottom - edge, right - corner, bottom};
    case piece_bottom_right:
        return {right - corner, bottom - corner, right, bottom};
    // The centre has no grip and gets an empty rectangle.
    default:
        return {};
    }
}

// The playback thread queues only while the window is open.
std::mutex queue_lock;
// queue_open and queued are read and written only while queue_lock is held.
bool queue_open = false;
std::vector<list_info> queued;

std::wstring tag_lyrics(const list_info& track) {
    // No tag is sought for an empty path or for one with a scheme, such as a network stream; the
    // empty result sends lyrics_for on to the site.
    if (track.path.empty() || track.path.find(L"://") != std::wstring::npos)
        return {};
    const component_ptr<stream> source = core::create_stream(track.path.c_str(), false);
    if (!source)
        return {};
    const component_ptr<tag> fields = core::create_tag(source.get(), &track);
    const wchar_t* lyrics = fields ? fields->get_field(L"LYRICS") : nullptr;
    return lyrics ? lyrics : L"";
}

// Takes the main player's track while it is playing, else the first selected entry of the main
// list, else null. The result may point into playing, so the caller must keep that alive for as
// long as it uses the pointer.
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

// Lyrics from the tag win when they are preferred and present. Otherwise a missing site gives a
// notice as text, and a set one gives the site, a question mark and the formatted query. Without a
// track the query is empty, so the address ends in the question mark.
lyrics_content lyrics_for(const list_info* track) {
    const lyrics_settings& settings = current_lyrics_settings();
    if (track && settings.prefer_tag)
        if (std::wstring text = tag_lyrics(*track); !text.empty())
            return {lyrics_mode::text, std::move(text)};
    if (settings.site.empty())
        return {lyrics_mode::text,
                L"가사 사이트 주소가 설정되어 있지 않습니다\r\n"
                L"옵션(Ctrl+P)의 플러그인 > 기타에서 Lyrics를 고르고 환경 설정을 눌러 주소를 입력하십시오"};
    const std::wstring query = track ? format_address(settings.query, *track) : L"";
    return {lyrics_mode::page, settings.site + L"?" + query};
}

lyrics_window::lyrics_window() : only_window(IDD_LYRICS) {
    snaps_to_windows = true;
    has_skin_frame = false;
}

void lyrics_window::show_lyrics(const list_info* track) {
    const lyrics_content content = lyrics_for(track);
    if (lyrics_window* window = open_one()) {
        window->display(content);
        ShowWindow(window->hwnd, SW_SHOW);
        return;
    }
    {
        // The queue opens before the window is made, so a track that starts during creation is not
        // lost.
        const std::lock_guard lock(queue_lock);
        queue_open = true;
    }
    const bool opened = open_only([&] {
        auto* window = new lyrics_window;
        // Handed over ahead of creation, because on_create displays content_.
        window->content_ = content;
        return window;
    });
    if (!opened) {
        // Without a window no timer would empty the queue, so it stops taking tracks again.
        const std::lock_guard lock(queue_lock);
        queue_open = false;
    }
}

void lyrics_window::toggle() {
    if (lyrics_window* window = open_one()) {
        // Posted, not sent, so the window closes only after this call has returned to the menu.
        PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
        return;
    }
    std::optional<list_info> playing;
    std::vector<list_info*> selected;
    show_lyrics(playing_or_selected(playing, selected));
}

void lyrics_window::queue_track(const list_info& track) {
    const std::lock_guard lock(queue_lock);
    if (queue_open)
        queued.push_back(track);
}

void lyrics_window::follower::on_timer() {
    std::optional<list_info> newest;
    {
        // Only the last of the queued tracks is kept. The lock ends before the display, since
        // lyrics_for may read a file and queue_track would make the playback thread wait for it.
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
    SetWindowTextW(hwnd, L"가사 보기");
    const std::wstring& site = current_lyrics_settings().site;
    title_ = site.empty() ? L"가사창" : L"가사창 - " + site;
    browser_.create(hwnd, IDC_BROWSER);
    window_place place;
    load_settings(own_config_section(), place_rows, place);
    // The skin is first composed at the default size and refreshed below, once the window has its
    // final place.
    build_skin();
    put_window_at(hwnd, place);
    // With no x stored there is no earlier place, so the position 0, 0 from the defaults gives way
    // to one beside the player.
    if (!own_config_section().has(place_rows[0].key))
        place_beside_player(hwnd);
    // Hidden still, so the size change left the skin as it was.
    if (skin_)
        skin_->refresh_resize_skin(screen_rect_of(hwnd), false);
    lay_out_controls();
    draw_title();
    display(content_);
    follower_.set(follow_milliseconds);
}

void lyrics_window::build_skin() {
    std::unique_ptr<dib> image;
    {
        const resource_scope own_resources;
        image = skin::load_png_resource(L"PNG", IDR_LYRICS_SKIN);
    }
    // Without its picture the window goes on unskinned: skin_ stays null, which on_create,
    // resize_skin and draw_title each check.
    if (!image)
        return;
    skin_ = std::make_unique<skin>(true);
    skin_->subclass(hwnd);
    const _region* region = skin_->add_region({0, 0}, lyrics_sheet::design, std::move(image));
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const RECT& source = lyrics_sheet::pieces[i];
        pieces_[i] = {.code = piece_codes[i], .source = source, .grip = grip_of_piece(piece_codes[i])};
        skin_->add_resize_region(&pieces_[i]);
    }
    skin_->create_resize_skin(colour_key, lyrics_sheet::design);
    skin_->add_control(region, make_skin_button(close_command, L"닫기", lyrics_sheet::close));
    skin_->delete_backup_image();
    skin_->refresh_resize_skin(rect_at(0, 0, default_width, default_height), false);
}

// Raises the window to its least size and lays the skin out for it.
void lyrics_window::resize_skin() {
    if (!skin_)
        return lay_out_controls();
    // The MoveWindow below can send another WM_SIZE, and resizing_ keeps that from starting the
    // work again. A hidden window is passed over too, which is why on_create refreshes the skin
    // itself.
    if (resizing_ || IsIconic(hwnd) || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd))
        return;
    RECT frame = screen_rect_of(hwnd);
    // Only the right and bottom edges are pushed out, so the top left corner stays: a frame from
    // 100 to 250 across becomes 100 to 300.
    frame.right = std::max<LONG>(frame.right, frame.left + minimum_size);
    frame.bottom = std::max<LONG>(frame.bottom, frame.top + minimum_size);
    resizing_ = true;
    skin_->refresh_resize_skin(frame, true);
    MoveWindow(hwnd, frame.left, frame.top, width_of(frame), height_of(frame), TRUE);
    resizing_ = false;
    lay_out_controls();
    draw_title();
}

// The skin has just composed its picture, without the title.
void lyrics_window::draw_title() {
    if (!skin_)
        return;
    // The strip leaves 14 pixels on the left and 15 on the right, so a canvas 420 wide gives 391.
    // The lower bound keeps a very narrow canvas from giving a negative width.
    const RECT strip = rect_at(title_origin.x, title_origin.y,
                               std::max(0, skin_->get_canvas().get_width() - title_margin), title_height);
    dib(width_of(strip), height_of(strip))
        .draw_text(skin_->get_dc(), strip.left, strip.top, title_.c_str(), {.colour = title_colour},
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    InvalidateRect(hwnd, &strip, FALSE);
}

void lyrics_window::display(const lyrics_content& content) {
    // Content without text leaves the window as it is; what lyrics_for returns is never empty.
    if (content.text.empty())
        return;
    content_ = content;
    const bool text = content.mode == lyrics_mode::text;
    ShowWindow(browser_.window(), text ? SW_HIDE : SW_SHOW);
    ShowWindow(item(IDC_TAG_LYRICS), text ? SW_SHOW : SW_HIDE);
    if (text) {
        set_text(IDC_TAG_LYRICS, content.text);
        // A start of -1 takes the selection away, so the lyrics do not appear highlighted.
        SendMessageW(item(IDC_TAG_LYRICS), EM_SETSEL, WPARAM(-1), 0);
    } else {
        browser_.navigate(content.text);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void lyrics_window::lay_out_controls() {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Both controls get the same rectangle, as display shows one of them at a time. A client area
    // of 420 by 520 gives 384 by 466, and one smaller than the margins gives zero, not a negative
    // size.
    const int width = std::max<int>(0, client.right - content_margin_x),
              height = std::max<int>(0, client.bottom - content_margin_y);
    for (HWND control : {browser_.window(), item(IDC_TAG_LYRICS)})
        MoveWindow(control, content_origin.x, content_origin.y, width, height, TRUE);
}

void lyrics_window::store_position() const {
    save_settings(own_config_section(), place_rows, place_of(hwnd));
}

LRESULT lyrics_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        resize_skin();
        break;
    // The skin already has its new size here, so only the controls and the title have to follow.
    case msg_skin_resized:
        lay_out_controls();
        draw_title();
        return TRUE;
    case WM_SETFOCUS:
        SendMessageW(item(IDC_TAG_LYRICS), EM_SETSEL, WPARAM(-1), 0);
        break;
    // A read-only or disabled edit asks for its colours with this message, not with
    // WM_CTLCOLOREDIT. The white brush replaces the dialog's background for the lyrics alone.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lparam) == item(IDC_TAG_LYRICS))
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        break;
    // The window and its children still exist at this point, so the browser can be released ahead
    // of its host window and the position can still be read.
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
    skin_.reset();
    {
        // Closing and emptying under one lock means that a track started at this moment is either
        // refused or cleared, and cannot turn up in the next window.
        const std::lock_guard lock(queue_lock);
        queue_open = false;
        queued.clear();
    }
    only_window::on_closed();
}
