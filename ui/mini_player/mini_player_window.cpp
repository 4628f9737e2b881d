/*
 * Runs the mini player's window from opening to closing. Opening loads the skin, the stored
 * settings and then the list; after that, buttons, keys and sliders become calls on the player,
 * and destruction writes settings and list back. One static object serves every opening, so code
 * that dispatches messages compares window handles to learn whether its own window is still there.
 * Two flags set by load_list tell store_list whether the list file may be written and whether the
 * old one must be set aside first.
 */
#include "ui/mini_player/mini_player_window.h"

#include <algorithm>
#include <thread>

#include "common/core/core.h"
#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/core/xml_reader.h"
#include "common/ui/skin/skin.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/action_manager.h"
#include "contracts/action_set.h"
#include "contracts/main_window.h"
#include "contracts/menu_manager.h"
#include "contracts/session_manager.h"
#include "contracts/window_snapper.h"
#include "ui/app_settings.h"
#include "ui/playlist/list_texts.h"

namespace {

// What the mini player keeps when it closes. A place all of zeros is none.
struct mini_settings {
    int volume = play_manager::full_volume;
    bool cast_linked = false;
    window_place place;
};

// A text that is no number is silence; a number beyond the slider's ends is at the nearest.
void read_volume(std::wstring_view text, mini_settings& values) {
    values.volume = std::clamp(parse_int(text).value_or(0), 0, int(play_manager::full_volume));
}

std::wstring volume_text(const mini_settings& values) {
    return std::to_wstring(values.volume);
}

// "off,main", then "cast" where the sound goes to the broadcast ("none" where not), then the place.
constexpr size_t link_field = 2, place_field = 3;

// In "off,main,cast,40,60,300,400" field 2 turns the link on and the place is read from the 40
// onwards. A text with fewer than three fields leaves the link off.
void read_state(std::wstring_view text, mini_settings& values) {
    const std::vector<std::wstring_view> fields = split(text, L',');
    values.cast_linked = fields.size() > link_field && equal_ignoring_case(fields[link_field], L"cast");
    values.place = place_in_fields(text, place_field);
    // A size larger than the screens is not one that the window had: it takes its first size.
    if (values.place.width > GetSystemMetrics(SM_CXVIRTUALSCREEN) ||
        values.place.height > GetSystemMetrics(SM_CYVIRTUALSCREEN))
        values.place.width = values.place.height = 0;
}

// The first two words are fixed, and read_state skips them; they must stay, since the later fields
// are found by their position.
std::wstring state_text(const mini_settings& values) {
    return format_wide(L"off,main,%s,%s", values.cast_linked ? L"cast" : L"none",
                       place_fields_text(values.place).c_str());
}

using mini_row = setting_row<mini_settings>;
// Loading and saving share this table, so the reader and the writer in a row must agree on the
// text.
constexpr mini_row mini_rows[] = {
    mini_row::composed(L"mini_volume", L"1000", read_volume, volume_text),
    mini_row::composed(L"mini_player", L"off,main,none,0,0,0,0", read_state, state_text),
};

// Read afresh on each call: on_create takes the volume and the link from it, restore_place the
// position and size.
mini_settings stored_settings() {
    mini_settings stored;
    load_settings(app_section(), mini_rows, stored);
    return stored;
}

// The object outlasts its windows, since one may close while a command on it dispatches messages.
mini_player_window the_window;
// Set at the end of on_create and cleared early in on_destroy, so that callers of instance() never
// get a window that is half built.
mini_player_window* open_window = nullptr;

std::wstring list_file() {
    const std::wstring folder = join_path(program_folder(), L"playlist");
    utility::check_directory(folder.c_str());
    return join_path(folder, L"mini_player.vpl");
}

// With no session manager the answer is no, and store_settings then writes "none".
bool is_cast_linked() {
    const auto sessions = first_component<session_manager>();
    return sessions && sessions->is_mini_player_linked();
}

// on_command looks its ids up here. Minimizing and the choice of the broadcast link are handled
// there, outside the table.
const std::pair<unsigned, void (mini_player_window::*)()> buttons[] = {
    {mini_control::toggle_options, &mini_player_window::toggle_options_pane},
    {mini_control::add, &mini_player_window::show_add_menu},
    {mini_control::remove, &mini_player_window::show_delete_menu},
    {mini_control::save, &mini_player_window::save_playlist_command},
    {mini_control::scroll_up, &mini_player_window::scroll_line_up},
    {mini_control::scroll_down, &mini_player_window::scroll_line_down},
    {mini_control::close, &mini_player_window::close_command},
    {mini_control::play, &mini_player_window::play_command},
    {mini_control::pause, &mini_player_window::pause_command},
    {mini_control::stop, &mini_player_window::stop_command},
    {mini_control::previous, &mini_player_window::previous_command},
    {mini_control::next, &mini_player_window::next_command},
};

} // namespace

// While a window is being set up or taken down, open_window is null but the handle is still set; a
// press at that time does nothing.
void toggle_mini_player() {
    if (open_window)
        SendMessageW(open_window->hwnd, WM_CLOSE, 0, 0);
    else if (!the_window.hwnd)
        the_window.open(first_component<main_window>()->get_hwnd());
}

mini_player_window::mini_player_window()
    : list_window({.main_player = false,
                   .skin_type = skin_mini_player,
                   .list_rect = mini_rect::list,
                   .slider_rect = mini_rect::scroll_track,
                   .colour_sample_rect = mini_rect::colour_sample,
                   .slider_tile = mini_element::scroll_tile,
                   .slider_thumb = mini_element::scroll_thumb,
                   .add_button = mini_control::add,
                   .delete_button = mini_control::remove,
                   .row_menu = miniplayer_menu,
                   .add_menu = miniplayer_add_menu,
                   .delete_menu = miniplayer_del_menu,
                   .key_context = mini_player_context,
                   .key_scope = &mini_player_scope}) {}

mini_player_window* mini_player_window::instance() {
    return open_window;
}

void mini_player_window::open(HWND main_window) {
    if (!create_window(get_module_instance(), IDD_MINI_PLAYER, nullptr))
        return;
    // The dialog gets WM_INITDIALOG while it is being created, so on_create has loaded the skin
    // and added the playlist by now. The list comes last because load_list may wait and dispatch
    // messages, which the user should see a window for.
    restore_place(main_window);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    load_list();
}

LRESULT mini_player_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_create();
        return TRUE;
    case WM_COMMAND:
        on_command(LOWORD(wparam));
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return TRUE;
    case WM_DESTROY:
        on_destroy();
        return TRUE;
    default:
        // The sliders see a message first, then the follower; the base class gets only what both
        // leave.
        return on_slider(message, wparam, lparam) || follower.handle_message(message) ||
               list_window::dialog_proc(message, wparam, lparam);
    }
}

// The skin comes first, since the colours, the layout and the buttons' states are taken from it.
// The volume slider gets its range before its value. Reports and instance() are connected last,
// once everything they touch is in place.
void mini_player_window::on_create() {
    if (const auto snapper = first_component<window_snapper>())
        snapper->register_window(hwnd);
    options_shown_ = false;
    load_skin(options_shown_);
    player().add_playlist(plain_playlist_name, true);
    set_up_list(provider_->get_mini_colour(), provider_->get_mini_colour_2());
    relayout();
    const mini_settings stored = stored_settings();
    set_cast_link(stored.cast_linked);
    volume_slider_.set_maximum(play_manager::full_volume);
    set_volume(stored.volume);
    show_stopped();
    reports_of(mini_player_id).set_window(hwnd);
    open_window = this;
}

// The playback is stopped while instance() still finds the window, so a stop reported during that
// call reaches the follower. Settings and list are stored before the playlists and the skin go,
// because they read the volume, the entries and the height of the options pane from them. The
// sliders let go of the skin before it is unloaded.
void mini_player_window::on_destroy() {
    stop_command();
    open_window = nullptr;
    reports_of(mini_player_id).set_window(nullptr);
    store_settings();
    store_list();
    player().remove_all_playlists();
    seek_slider_.forget_skin();
    volume_slider_.forget_skin();
    unload_skin();
}

// Escape folds the broadcast drawer away, and with the drawer folded closes the window as its button does.
bool mini_player_window::pretranslate_message(MSG* message) {
    // IsChild is false for the window itself, hence both tests.
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE &&
        (message->hwnd == hwnd || IsChild(hwnd, message->hwnd))) {
        if (options_shown_)
            toggle_options_pane();
        else
            close_command();
        return true;
    }
    return list_window::pretranslate_message(message);
}

// The range test needs the ids of the two link buttons and their labels to lie together, from
// cast_on to cast_off_label. A click on a label counts as one on its button.
void mini_player_window::on_command(unsigned id) {
    if (id == mini_control::minimize)
        ShowWindow(hwnd, SW_MINIMIZE);
    else if (id >= mini_control::cast_on && id <= mini_control::cast_off_label)
        set_cast_link(id == mini_control::cast_on || id == mini_control::cast_on_label);
    // A command may destroy the window in the middle of this loop; the table and the object are
    // static and outlast it.
    for (const auto& [button, command] : buttons)
        if (button == id)
            (this->*command)();
}

bool mini_player_window::on_slider(UINT message, WPARAM wparam, LPARAM lparam) {
    const auto volume = volume_slider_.chosen_value(message, wparam, lparam);
    const auto position = seek_slider_.chosen_value(message, wparam, lparam);
    if (volume)
        set_volume(*volume);
    if (position) {
        seek_slider_.set_value(*position);
        player().seek(*position);
    }
    // This asks whether a value is present, not whether it is nonzero: a slider drawn to 0 is
    // handled too.
    return volume || position;
}

// With a row selected, a playing player is sent to pause_command, and otherwise that row starts.
// With none selected, a paused player is sent to pause_command, and otherwise the first entry
// starts; the check for an empty list ensures that there is one.
void mini_player_window::play_command() {
    playlist* list = view.active_playlist();
    if (!list || list->count() == 0)
        return show_message(L"재생 목록이 비어 있습니다\n+ 단추의 파일 추가나 폴더 추가로 트랙을 넣으십시오");
    list_info* chosen = view.first_selected_entry();
    if (chosen ? player().is_playing() : player().is_paused())
        pause_command();
    else
        play_entries({chosen ? chosen : list->entry_at(0)});
}

// The button and Escape come this way and are held back while tracks are being added. WM_CLOSE is
// not: it goes straight to DestroyWindow.
void mini_player_window::close_command() {
    if (playlist* list = view.active_playlist(); list && list->is_busy())
        show_message(L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
    else
        DestroyWindow(hwnd);
}

// Clamped first, so that the player, the slider and the sessions all get the same number.
void mini_player_window::set_volume(int volume) {
    volume = std::clamp<int>(volume, 0, play_manager::full_volume);
    player().set_volume(volume);
    volume_slider_.set_value(volume);
    if (const auto sessions = first_component<session_manager>())
        sessions->set_mini_volume(volume);
}

// The session manager holds the choice, and the buttons are set from what it answers afterwards.
// Without one, "off" stays checked whatever was clicked.
void mini_player_window::set_cast_link(bool linked) {
    if (const auto sessions = first_component<session_manager>())
        sessions->set_mini_player_linked(linked);
    show_cast_link();
}

void mini_player_window::show_cast_link() {
    skin_->set_check(mini_control::cast_on, is_cast_linked());
    skin_->set_check(mini_control::cast_off, !is_cast_linked());
}

int mini_player_window::options_pane_height() const {
    return height_of(*provider_->get_rect(skin_mini_player, mini_rect::options_extent));
}

void mini_player_window::toggle_options_pane() {
    // Measured before the skin is exchanged, so a size the user has chosen survives: with a pane
    // of 60, a height of 200 becomes 260, and 200 again when folded.
    const RECT before = screen_rect_of(hwnd);
    options_shown_ = !options_shown_;
    unload_skin();
    load_skin(options_shown_);
    set_size(width_of(before), height_of(before) + (options_shown_ ? 1 : -1) * options_pane_height());
}

void mini_player_window::relayout() {
    const SIZE extra = growth();
    // Both sliders move down by the growth in height. With a growth in width of 50, the seek
    // slider keeps its left edge and gets 50 wider, while the volume slider, shifted by the same
    // 50, moves right at its old width. A rectangle that the skin lacks gives nullopt.
    const auto place_of = [&](int rect_id, int left_shift) -> std::optional<RECT> {
        const RECT* rect = provider_->get_rect(skin_mini_player, rect_id);
        if (!rect)
            return std::nullopt;
        return RECT{rect->left + left_shift, rect->top + extra.cy, rect->right + extra.cx, rect->bottom + extra.cy};
    };
    seek_slider_.lay_out(hwnd, *skin_, place_of(mini_rect::seek, 0));
    volume_slider_.lay_out(hwnd, *skin_, place_of(mini_rect::volume, extra.cx));
    lay_out_list();
    show_cast_link();
    show_play_state();
}

void mini_player_window::restore_place(HWND main_window) {
    if (const window_place stored = stored_settings().place; stored == window_place{}) {
        // Below the main window hangs the playlist: the mini player takes the main window's right side.
        const RECT beside = screen_rect_of(main_window);
        move_window_to(hwnd, {beside.right, beside.top});
    } else {
        move_window_to(hwnd, {stored.x, stored.y});
        set_size(stored.width, stored.height);
    }
    // A stored place may lie on a monitor that is gone, and a main window at the right edge of the
    // screen leaves no room beside it.
    keep_on_work_area(hwnd);
}

// The window opens without its options pane, so the stored height is without it too.
void mini_player_window::store_settings() {
    mini_settings kept{.volume = static_cast<int>(player().get_volume()),
                       .cast_linked = is_cast_linked(),
                       .place = place_of(restored_rect())};
    kept.place.height -= options_shown_ ? options_pane_height() : 0;
    save_settings(app_section(), mini_rows, kept);
}

// list_loaded_ stays false until the reading is over with the same window open. store_list writes
// nothing without it, so closing during the reading cannot replace the file with part of its list.
void mini_player_window::load_list() {
    list_loaded_ = false;
    // Kept for comparison, since the object may by then have no window or a newly opened one.
    const HWND loading = hwnd;
    // `add` fails for a well-formed list without tracks too.
    const std::wstring file = list_file();
    if (!wait_answering_for_saves_of(file))
        return;
    // True only for a file that exists, gave no tracks and is broken as XML. A missing file or a
    // well-formed empty list leaves it false.
    list_file_unread_ = file_exists(file) && !view.active_playlist()->add(file.c_str()) &&
                        read_xml_file(file, [](const xml_element&) {}) == xml_read_result::broken;
    // Reading dispatches messages, and one of them may have closed the window.
    if (hwnd == loading)
        list_loaded_ = true;
}

// The list that the window closed with a moment ago may still be on its way to the disk. False when the window went
// or the program ends meanwhile.
bool mini_player_window::wait_answering_for_saves_of(const std::wstring& file) {
    constexpr DWORD look_ms = 10;
    const HWND waiting = hwnd;
    while (holds_background_save(file)) {
        MSG quit;
        // The quit message is only looked at and stays in the queue, so the program's own loop
        // still receives it.
        if (hwnd != waiting || PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return false;
        // Wakes for any input, or after 10 ms to look at the save again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, look_ms, QS_ALLINPUT);
        utility::message_pump();
    }
    // The last pump may have closed the window just as the save finished.
    return hwnd == waiting;
}

void mini_player_window::store_list() {
    playlist& list = *view.active_playlist();
    // Taking the flag also clears it, so each successful load allows one store. A broken file
    // stays untouched when there are no tracks to put in its place.
    if (!std::exchange(list_loaded_, false) || (list_file_unread_ && list.count() == 0))
        return;
    const std::wstring file = list_file();
    // The window goes at once; the disk takes its time. A box for a failure there must not hold the saves after it.
    const saves_in_background on_the_saving_thread([](const std::wstring& path, unsigned long error) {
        // The path and the error are copied into the lambda, because the detached thread can
        // outlive this callback.
        std::thread([=] { show_job_ending(nullptr, list_save_words, failed_list_save(path, error)); }).detach();
    });
    // A broken file is set aside before the save, and if that fails the save is not tried, so the
    // file is not overwritten. Failures known at once are shown here; those found later, on the
    // saving thread, go to the callback above.
    if ((list_file_unread_ && !set_file_aside(file)) || !list.save(file.c_str()))
        show_job_ending(nullptr, list_save_words, failed_list_save(file, GetLastError()));
}
