/*
 * Steers a broadcast from its window, from the login to the report of how it ended. A start runs
 * the login on a worker thread, which posts msg_cast_started when done; on_started then joins it
 * and carries out a stop or close asked for meanwhile. The flags that carry those wishes are
 * touched by the UI thread alone. The timer collects the session's texts, which lead to a new
 * login or to the end of the broadcast, and repeats the title when its time is up. A change of
 * layout or method rebuilds the whole skin from the window's members.
 */
#include "session/windows/cast_window.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/text.h"
#include "session/messages.h"
#include "session/resource.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/voice_effect_chain.h"
#include "session/windows/sheets.h"

#include <algorithm>
#include <string>

namespace {

// The three monitor buttons take the ids 627 to 629, counted up from first_monitor_radio, so 628
// and 629 must stay free.
enum control : unsigned {
    close_button = 601,
    mini_button = 602,
    send_title_button = 603,
    title_time_button = 604,
    settings_button = 606,
    effect_button = 607,
    record_mixer_button = 608,
    start_button = 609,
    broadcasting_button = 610,
    stop_button = 611,
    idle_stop_button = 612,
    mixing_radio = 613,
    sound_card_radio = 614,
    voice_button = 615,
    voice_slider = 617,
    music_slider = 618,
    mixer_slider = 619,
    duck_slider = 624,
    fade_slider = 625,
    first_monitor_radio = 627,
    master_slider = 630,
    schedule_button = 631,
    listeners_text = 800,
    sent_text = 801,
    title_box = 1056,
};

// Tells the code shared with the record window which ids, settings and saved position belong to
// this one.
constexpr session_window_kind cast_kind{
    .session = session_kind::cast,
    .key_scope = cast_window_scope,
    .template_id = IDD_CAST,
    .schedule = schedule_cast,
    .page = L"Cast",
    .x_key = L"cast_pos_x",
    .y_key = L"cast_pos_y",
    .settings = &session_settings::cast,
    .close_button = close_button,
    .schedule_button = schedule_button,
    .settings_button = settings_button,
    .effect_button = effect_button,
    .start_button = start_button,
    .running_button = broadcasting_button,
    .stop_button = stop_button,
    .idle_stop_button = idle_stop_button,
    .mixing_radio = mixing_radio,
    .sound_card_radio = sound_card_radio,
    .voice_button = voice_button,
    .record_mixer_button = record_mixer_button,
    .voice_slider = voice_slider,
    .music_slider = music_slider,
    .mixer_slider = mixer_slider,
    .duck_slider = duck_slider,
    .fade_slider = fade_slider,
};

// The setting cast_meta_time is an index into this table: 2 means 30 seconds.
constexpr int repeat_seconds[] = {10, 20, 30, 60, 90, 120};
// One past the last index of repeat_seconds. The menu and the timer use it as their bound, so it
// has to grow with the table.
constexpr int until_track_changes = 6;

// A login that failed did not start the broadcast; a broadcast on the air that ends has sent what it sent.
constexpr job_words start_words{.unit = L"방송", .verb = L"시작"};
constexpr job_words on_air_words{.unit = L"방송", .verb = L"송출"};

} // namespace

cast_window::cast_window() : only_window(cast_kind) {}

HWND cast_window::open() {
    // The constructor is private, so the window is made by a lambda inside the class. With no new
    // window the handle is null.
    const cast_window* window = open_only([] { return new cast_window; });
    return window ? window->hwnd : nullptr;
}

LRESULT cast_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        // Notifications of the title box end here and do not reach the shared command handling.
        if (LOWORD(wparam) == title_box)
            return FALSE;
        break;
    case msg_cast_started:
        on_started();
        return TRUE;
    case WM_CLOSE:
        // A login still waiting on the server is given up and ends first; the window is out of the way meanwhile.
        if (starting_) {
            // The window is only hidden for now; on_started destroys it when the login has ended.
            close_wanted_ = true;
            sessions().abandon_start();
            ShowWindow(hwnd, SW_HIDE);
            return TRUE;
        }
        DestroyWindow(hwnd);
        return TRUE;
    case WM_DESTROY: {
        kill();
        // With the main window, as the player quits: a server that keeps the login waiting must not hold up the end.
        if (starting_)
            sessions().abandon_start();
        // The login thread uses the session, so it must have ended before the session is closed
        // below. Destroying a std::thread that is still joinable would also end the program.
        if (starter_.joinable())
            starter_.join();
        // A msg_cast_started that is still handled after this finds the flag cleared and does
        // nothing.
        starting_ = false;
        save_position();
        std::vector<std::wstring> metas;
        const int count = static_cast<int>(SendMessageW(titles_, CB_GETCOUNT, 0, 0));
        for (int index = 0; index < count && index < 10; ++index) {
            wchar_t text[1024] = {};
            // The length leaves out the terminating zero, so up to 1023 characters fit the buffer;
            // a longer text is not fetched, as it would run past the end.
            if (SendMessageW(titles_, CB_GETLBTEXTLEN, index, 0) < 1024)
                SendMessageW(titles_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
            metas.push_back(text);
        }
        settings.set(&session_settings::cast_metas, metas);
        // The master volume goes back to what it was when the window opened, while the session is
        // still open.
        sessions().set_master_volume(opening_master_);
        sessions().close();
        return FALSE;
    }
    }
    return session_window::dialog_proc(message, wparam, lparam);
}

void cast_window::on_init() {
    begin_init();
    session_control& session = sessions();
    session.set_kind(session_kind::cast);
    session.prepare();
    build_skin();
    voice_effects().load_chain(true);
    // Read before the window changes it. One copy is kept for restoring, the other follows the
    // slider.
    opening_master_ = chosen_master_ = session.get_master_volume();
    open_session(monitor_mode_);

    titles_ = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                              40, 300, 184, 200, hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(title_box)),
                              get_module_instance(), nullptr);
    SendMessageW(titles_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageW(titles_, CB_LIMITTEXT, 1023, 0);
    // build_skin ran before the box existed and could not place it, so it is placed here; the
    // coordinates given at its creation do not last.
    place_title_box();
    fill_titles();
}

void cast_window::fill_titles() {
    // This empties the edit field too, so a caller that wants to keep the typed text has to put it
    // back.
    SendMessageW(titles_, CB_RESETCONTENT, 0, 0);
    for (const auto& text : settings.get(&session_settings::cast_metas))
        SendMessageW(titles_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

namespace {

// Where the title row lies in a layout, and the rectangles of its parts.
struct title_row {
    RECT box;
    // References to static members of cast_sheet, so a row can be returned by value without
    // copying sprites.
    const skin_sprite& send;
    const skin_sprite& time;
};

// The mini layout goes first: it has one title row, whichever method is chosen.
title_row title_row_of(bool mini, bool mixing) {
    using sheet = cast_sheet;
    if (mini)
        return {sheet::mini_title_box, sheet::mini_send_title, sheet::mini_title_time};
    if (!mixing)
        return {sheet::sound_card_title_box, sheet::sound_card_send_title, sheet::sound_card_title_time};
    return {sheet::title_box, sheet::send_title, sheet::title_time};
}

} // namespace

// Runs at the start and after a change of layout or method. The old skin is dropped first, so if
// the image cannot be loaded skin_ stays null; that is why other methods test it.
void cast_window::build_skin() {
    skin_.reset();
    const resource_scope resources;
    auto image = skin::load_png_resource(L"PNG", IDR_CAST_SKIN);
    if (!image)
        return;
    using sheet = cast_sheet;
    const RECT design = mini_ ? sheet::mini_design : mixing_ ? sheet::design : sheet::sound_card_design;
    // The image as loaded shows the full mixing layout; the other two come from parts laid over
    // it. Mini wins when the sound-card method is chosen as well.
    if (mini_)
        lay_over(*image, sheet::mini_parts);
    else if (!mixing_)
        lay_over(*image, sheet::sound_card_parts);
    const _region* region = make_skin(std::move(image), design);

    const skin_builder add{*skin_, region};
    const title_row row = title_row_of(mini_, mixing_);
    add.button(close_button, L"닫기", sheet::close);
    add.button(mini_button, L"미니모드", mini_ ? sheet::full_mode : sheet::mini_mode);
    add.button(start_button, L"방송 시작", sheet::start);
    add.button(broadcasting_button, L"방송 시작", sheet::broadcasting);
    add.button(stop_button, L"방송 종료", sheet::stop);
    // Looks like the stop button but has its own id, by which on_command knows a stop pressed
    // before the broadcast runs.
    add.button(idle_stop_button, L"방송 종료", sheet::stop);
    add.button(voice_button, mini_ ? L"음성(멘트)" : L"음성", mini_ ? sheet::mini_voice : sheet::voice);
    add.button(send_title_button, L"메타데이터 보내기", row.send);
    add.button(title_time_button, L"메타데이터 시간", row.time);
    if (!mini_)
        add_full_controls(add);
    skin_->delete_backup_image();

    // The new controls know nothing of the old ones, so buttons, checks and positions are set
    // again from the session and the members.
    show_buttons(sessions().is_started());
    skin_->set_check(voice_button, voice_on_);
    if (!mini_)
        set_full_controls();
    // The title box is a child window and not part of the skin, so it has to be moved separately.
    place_title_box();
    SetWindowTextW(hwnd, L"방송하기");
    InvalidateRect(hwnd, nullptr, FALSE);
}

void cast_window::add_full_controls(const skin_builder& add) {
    using sheet = cast_sheet;
    add_setup_buttons<sheet>(
        add, L"방송 예약", L"뷰모에서 재생되는 음악과 마이크소리만 방송에 송출됨(마이크에 별도 음향효과 적용가능)",
        L"사운드 카드를 통한 방송을 할 경우 선택(외부 음원<다른 재생기 또는 웹에서 나오는 음원>을 사용할 경우 사용)");
    if (mixing_) {
        constexpr const wchar_t* monitor_tips[] = {L"플레이되는 음악을 듣고 싶을 때 선택하세요",
                                                   L"플레이되는 음악과 마이크음성을 듣고 싶을 때 선택하세요",
                                                   L"플레이되는 음악과 마이크음성을 듣고 싶지 않을 때 선택하세요"};
        for (unsigned index = 0; index < 3; ++index)
            add.button(first_monitor_radio + index, monitor_tips[index], sheet::monitor[index]);
    }
    // The first volume slider is the master volume when mixing and the music volume in the
    // sound-card method.
    add_volume_sliders<sheet>(add, mixing_ ? master_slider : music_slider);
    add.text(listeners_text, {62, 55, 116, 68});
    add.text(sent_text, {62, 75, 116, 88});
    add.text(time_text, {62, 96, 116, 109});
    add_levels<sheet>(add);
}

void cast_window::set_full_controls() {
    set_shared_controls();
    if (mixing_) {
        for (int mode = 0; mode < 3; ++mode)
            skin_->set_check(first_monitor_radio + mode, mode == monitor_mode_);
        // A master volume of -1, the value before one is read, is shown as 0.
        skin_->set_position(master_slider, std::max(chosen_master_, 0));
    }
}

void cast_window::place_title_box() {
    if (!titles_)
        return;
    const RECT box = title_row_of(mini_, mixing_).box;
    // The height of 200 covers the list when dropped down, not just the row.
    SetWindowPos(titles_, HWND_TOP, box.left, box.top, box.right - box.left, 200, SWP_NOACTIVATE);
}

void cast_window::toggle_mini() {
    // Only the layout changes; the session is left alone, so a broadcast goes on.
    mini_ = !mini_;
    build_skin();
}

void cast_window::show_buttons(bool running) {
    if (!skin_)
        return;
    show_transport(running);
    refresh_hover(hwnd);
}

void cast_window::start() {
    // A second start during a login or a broadcast does nothing.
    if (starting_ || sessions().is_started())
        return;
    begin_start();
}

void cast_window::begin_start() {
    // A thread that has finished still counts as joinable until it is joined, and assigning a new
    // one over it would end the program.
    if (starter_.joinable())
        starter_.join();
    starting_ = true;
    start_asked_ = true;
    stop_wanted_ = false;
    // A login given up by an earlier stop is not this one.
    engine.abandoning = false;
    // The handle is copied, so the thread does not touch the window object. Posting does not wait
    // for the UI thread, which may itself be waiting in join().
    starter_ = std::thread([window = hwnd] {
        sessions().start();
        PostMessageW(window, msg_cast_started, 0, 0);
    });
}

void cast_window::on_started() {
    if (!starting_)
        return;
    if (starter_.joinable())
        starter_.join();
    // Cleared before the calls to stop() below, which would otherwise put the stop off once more.
    starting_ = false;
    if (close_wanted_) {
        DestroyWindow(hwnd);
        return;
    }
    if (stop_wanted_) {
        // What the login that was given up said is no news to the user who gave it up.
        take_messages();
        // The flag is read and cleared in one step, so it counts for this stop alone. A silent
        // stop just stops; a told one reports by itself if the login succeeded, and otherwise says
        // that the server had not accepted yet.
        if (!std::exchange(tell_at_stop_, false))
            stop();
        else if (sessions().is_started())
            stop_and_tell();
        else {
            stop();
            show_job_ending(hwnd, on_air_words, {.total = 1, .nothing_reason = L"서버가 접속을 받기 전에 멈췄습니다"});
        }
        return;
    }
    // A tick that is already set is kept, so after a reconnection the time on air runs on from the
    // first login.
    if (start_tick_ == 0 && sessions().is_started())
        start_tick_ = GetTickCount();
    show_buttons(sessions().is_started());
}

// A login that a server keeps waiting is given up at once; the stop follows when the start has ended.
void cast_window::stop() {
    if (starting_) {
        stop_wanted_ = true;
        sessions().abandon_start();
        return;
    }
    sessions().stop();
    start_tick_ = 0;
    start_asked_ = false;
    show_buttons(false);
}

// The user's stop of a broadcast that sent something ends it as the window shows it, with its time and size on the
// display; one that sent nothing says so. A stop by the schedule or by an action stays silent: nobody may be there to
// answer.
void cast_window::stop_and_tell() {
    if (starting_) {
        // on_started picks this up when the login has ended, since stop() can only give the login
        // up for now.
        tell_at_stop_ = true;
        return stop();
    }
    // Worked out before stop() ends the session it asks about.
    const bool sent_nothing = sessions().is_started() && status.bytes_sent == 0;
    stop();
    if (sent_nothing)
        show_job_ending(hwnd, on_air_words, {.total = 1, .nothing_reason = L"서버에 보낸 소리가 없습니다"});
}

std::wstring cast_window::time_on_air(std::uint64_t sent) const {
    // Counts whole units of 1024 bytes, rounded down: 123000 bytes are told as 120K.
    return format_wide(L"%s 동안 %lldK를 보냈습니다", elapsed_time(), static_cast<long long>(sent / 1024));
}

// The session's texts end a broadcast that was asked for as a failure: of its start, or of a broadcast on the air.
void cast_window::end_with(const std::wstring& texts) {
    // Both are read before stop(), which clears them; the note with the time on air is written
    // before it for the same reason.
    const bool was_asked = start_asked_, on_air = start_tick_ != 0;
    job_tally tally{.total = 1, .failure = texts};
    if (on_air)
        tally.notes.push_back(L"끊기기 전까지 " + time_on_air(status.bytes_sent));
    stop();
    // Without a start asked for, the texts are plain news and no failure of a broadcast.
    if (!was_asked)
        return show_texts(texts);
    show_job_ending(hwnd, on_air ? on_air_words : start_words, tally);
}

void cast_window::choose_method(bool mixing) {
    if (mini_ || !change_method(mixing))
        return;
    // The sound-card method gets back the volume found at opening, mixing the one last chosen.
    // Opened at 80 and slid to 50, a switch to the sound card sets 80 and a switch back sets 50.
    sessions().set_master_volume(mixing ? chosen_master_ : opening_master_);
    build_skin();
}

void cast_window::choose_monitor(int mode) {
    // The monitor buttons exist only in the full mixing layout.
    if (mini_ || !mixing_ || !skin_)
        return;
    monitor_mode_ = mode;
    for (int each = 0; each < 3; ++each)
        skin_->set_check(first_monitor_radio + each, each == mode);
    sessions().set_monitor_mode(mode);
}

void cast_window::send_typed_title() {
    wchar_t typed[1024] = {};
    GetWindowTextW(titles_, typed, 1024);
    const std::wstring text(trimmed(typed));
    if (text.empty())
        return;
    settings.edit([&](session_settings& s) {
        // A title sent before moves to the front instead of appearing twice; beyond ten the oldest
        // drop off.
        std::erase(s.cast_metas, text);
        s.cast_metas.insert(s.cast_metas.begin(), text);
        if (s.cast_metas.size() > 10)
            s.cast_metas.resize(10);
    });
    fill_titles();
    // fill_titles has emptied the edit field, so the sent title is put back.
    SetWindowTextW(titles_, text.c_str());
    sessions().send_title(text.c_str());
    // Zero means that no wait is running, so a clock that happens to read 0 is stored as 1. A
    // title that holds until the track changes starts no wait.
    title_tick_ =
        settings.get(&session_settings::cast_meta_time) == until_track_changes ? 0 : std::max<DWORD>(GetTickCount(), 1);
}

void cast_window::choose_title_time() {
    const int shown_time = settings.get(&session_settings::cast_meta_time);
    HMENU menu = CreatePopupMenu();
    for (int index = 0; index <= until_track_changes; ++index) {
        const std::wstring caption =
            index == until_track_changes ? L"트랙이 바뀔 때" : printed(L"%d", repeat_seconds[index]);
        // Menu ids are one above the index because TrackPopupMenu returns 0 when nothing is
        // chosen. Picking 30 gives id 3, stored as 2.
        AppendMenuW(menu, MF_STRING | (index == shown_time ? MF_CHECKED : 0), index + 1, caption.c_str());
    }
    const RECT button = title_row_of(mini_, mixing_).time.place;
    POINT at{button.left, button.bottom};
    ClientToScreen(hwnd, &at);
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    // A wait that is already running goes by the new time from the next tick, as the timer reads
    // the setting afresh.
    if (chosen > 0)
        settings.set(&session_settings::cast_meta_time, chosen - 1);
}

void cast_window::on_command(unsigned id) {
    switch (id) {
    case stop_button:
        stop_and_tell();
        break;
    case idle_stop_button:
        // Before the broadcast runs there is something to stop only while a login is under way.
        if (starting_)
            stop_and_tell();
        break;
    case mini_button:
        toggle_mini();
        break;
    case send_title_button:
        send_typed_title();
        break;
    case title_time_button:
        choose_title_time();
        break;
    case first_monitor_radio:
    case first_monitor_radio + 1:
    case first_monitor_radio + 2:
        choose_monitor(static_cast<int>(id - first_monitor_radio));
        break;
    // The Enter key reaches a dialog as IDOK, so it sends the typed title.
    case IDOK:
        send_typed_title();
        break;
    default:
        session_window::on_command(id);
    }
}

void cast_window::on_slider(unsigned id) {
    if (id != master_slider) {
        session_window::on_slider(id);
        return;
    }
    if (!skin_)
        return;
    // Kept so that a rebuilt skin and a return to mixing find it again.
    chosen_master_ = skin_->get_position(id);
    sessions().set_master_volume(chosen_master_);
}

void cast_window::on_timer() {
    // The texts of a login that still runs wait for its end.
    if (starting_)
        return;
    if (const std::wstring texts = take_messages(); !texts.empty()) {
        // Which texts lead to a new login is decided by their wording, so the session's text has
        // to keep this phrase.
        if (settings.get(&session_settings::cast_reconnect) && texts.find(L"방송 송출 에러") != std::wstring::npos) {
            // A broken connection is made again at once; a failure of that shows at the next tick.
            sessions().stop();
            // Only the session was stopped, not this window: start_tick_ and start_asked_ stay, so
            // a failed reconnection is still reported as a broadcast that was on the air.
            begin_start();
            return;
        }
        end_with(texts);
    }
    const int meta_time = settings.get(&session_settings::cast_meta_time);
    // Index 1 waits 20 * 1000 ms. The unsigned difference stays right when the tick count wraps
    // around.
    if (title_tick_ != 0 && meta_time >= 0 && meta_time < until_track_changes &&
        GetTickCount() - title_tick_ >= static_cast<DWORD>(repeat_seconds[meta_time]) * 1000) {
        // The wait ends here, so the current title goes out once for each typed one.
        title_tick_ = 0;
        std::wstring title;
        {
            // The title is copied under the lock and sent after it is released, so sending does
            // not hold up others who need the lock.
            auto_sync hold(engine.lock);
            title = engine.current_title;
        }
        sessions().send_title(title.c_str());
    }
    // Nothing is written once off the air, so the last figures stay on the display after a stop.
    if (start_tick_ != 0 && skin_) {
        skin_->set_caption(listeners_text, printed(L"%d", status.listener_count.load()).c_str());
        skin_->set_caption(sent_text, printed(L"%lldK", static_cast<long long>(status.bytes_sent / 1024)).c_str());
    }
    show_elapsed_time();
}
