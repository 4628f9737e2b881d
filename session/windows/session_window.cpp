/*
 * Carries the behaviour that session windows have in common: it routes messages, keeps sliders,
 * settings and session in step, and fades the voice on a thread of its own. The kind given to a
 * window supplies the control ids and the settings to use, so one code serves different windows.
 * begin_init must run before the skin is built and before open_session, since it reads the method
 * that decides both the looks and the first volumes. The window and the fade thread share fading_,
 * which blocks a second voice toggle and a change of method while it is set.
 */
#include "session/windows/session_window.h"

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "contracts/window_snapper.h"
#include "session/level_meters.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/voice_effect_chain.h"
#include "session/voice_fade.h"
#include "session/windows/record_mixer_dialog.h"

#include <algorithm>
#include <string>

// begin_init put this window's handle into the shared variable; it must not outlive the window.
session_window::~session_window() {
    meter_window = nullptr;
}

LRESULT session_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init();
        return TRUE;
    case WM_COMMAND:
        on_command(LOWORD(wparam));
        return TRUE;
    case WM_HSCROLL:
        // Here lparam carries the id of the skin's slider, not the window handle that a standard
        // control would send.
        on_slider(static_cast<unsigned>(lparam));
        return TRUE;
    case music_data_message:
    case music_stopped_message:
    case voice_peak_message:
    case capture_stopped_message:
        if (skin_)
            show_meter_message(*skin_, message, wparam, mixing_);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return TRUE;
    case WM_NCDESTROY:
        // The fade thread uses members of this object, so it must have ended before on_closed.
        // fading_ is cleared ahead of the wait because the running fade was handed that flag.
        skin_.reset();
        fading_ = false;
        fader_.wait();
        on_closed();
        // The dialog manager frees the template's font only when the message is left to it.
        return FALSE;
    default:
        return FALSE;
    }
}

bool session_window::pretranslate_message(MSG* message) {
    const HWND window = hwnd;
    if (!window)
        return false;
    // The action may close the window and so delete this object.
    forward_key(window, *message, kind_.key_scope);
    // No member may be used from here on, only the copied handle and the message. If the key
    // closed the window, IsWindow fails first and the result is false.
    return IsWindow(window) && (message->hwnd == window || IsChild(window, message->hwnd)) &&
           IsDialogMessageW(window, message);
}

bool session_window::open(HWND owner) {
    const resource_scope resources;
    if (!create(kind_.template_id, owner))
        return false;
    // Moved before it is shown, or it could appear in the template's place and then jump.
    restore_position();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return true;
}

void session_window::begin_init() {
    settle_mixer_defaults();
    meter_window = hwnd;
    if (const auto snapper = first_component<window_snapper>())
        snapper->register_window(hwnd);
    voice_on_ = false;
    // The stored 0 means mixing and 1 the sound card, the reverse of the bool. open_session and
    // change_method translate back with the same rule.
    mixing_ = own_settings().mixing == 0;
}

// Without a monitor mode, as the record window calls it, the mode in force stays. The line is
// chosen before its volume is set, and both before the session opens.
void session_window::open_session(std::optional<int> monitor_mode) {
    session_control& session = sessions();
    session.choose_record_line(own_settings().mixer);
    session.set_record_line_volume(own_settings().mixer_volume);
    session.set_capture_type(settings.get(&session_settings::capture_type) != 0 ? 1 : 0);
    if (monitor_mode)
        session.set_monitor_mode(*monitor_mode);
    session.open();
    show_messages();
    // The voice starts switched off and at volume 0, in step with voice_on_, which begin_init
    // cleared.
    session.set_voice(false);
    session.set_capture_method(mixing_ ? 0 : 1);
    const int music = own_settings().music_volume;
    // While mixing, the music keeps the main and mini volumes that the session reports. Through
    // the sound card both take the one stored value: 80 there sets both to 80.
    session.set_music_volume(mixing_ ? session.get_main_volume() : music);
    session.set_mini_music_volume(mixing_ ? session.get_mini_volume() : music);
    session.set_voice_volume(0);
    start_tick_ = 0;
    set(100);
}

bool session_window::show_messages() {
    const std::wstring texts = take_messages();
    if (texts.empty())
        return false;
    show_texts(texts);
    return true;
}

void session_window::show_texts(const std::wstring& texts) {
    MessageBoxW(hwnd, (texts + L"\n").c_str(), product_name, MB_OK);
}

std::wstring session_window::elapsed_time() const {
    if (start_tick_ == 0)
        return {};
    // Unsigned subtraction stays right when the tick count wraps to 0 after some 49.7 days.
    // 3725000 milliseconds come out as 01:02:05.
    const DWORD elapsed = GetTickCount() - start_tick_;
    return format_wide(L"%02u:%02u:%02u", elapsed / 3600000, elapsed / 60000 % 60, elapsed / 1000 % 60);
}

void session_window::restore_position() {
    restore_window_position(hwnd, kind_.x_key, kind_.y_key);
}

void session_window::save_position() {
    save_window_position(hwnd, kind_.x_key, kind_.y_key);
}

void session_window::show_elapsed_time() {
    if (start_tick_ != 0 && skin_)
        skin_->set_caption(time_text, elapsed_time().c_str());
}

const _region* session_window::make_skin(std::unique_ptr<dib> image, const RECT& design) {
    skin_ = std::make_unique<skin>(false);
    skin_->subclass(hwnd);
    const _region* region = skin_->add_region({0, 0}, design, std::move(image));
    skin_->create_skin(colour_key, design);
    return region;
}

// Start and stop have two buttons each, of which one shows: running_button and stop_button during
// a session, start_button and idle_stop_button otherwise. It needs a skin, so the caller has to
// test for one.
void session_window::show_transport(bool running) {
    skin_->set_visible(kind_.start_button, !running);
    skin_->set_visible(kind_.running_button, running);
    skin_->set_visible(kind_.stop_button, running);
    skin_->set_visible(kind_.idle_stop_button, !running);
}

void session_window::set_shared_controls() {
    skin_->set_check(kind_.mixing_radio, mixing_);
    skin_->set_check(kind_.sound_card_radio, !mixing_);
    skin_->set_position(kind_.voice_slider, own_settings().voice_volume);
    skin_->set_position(kind_.mixer_slider, own_settings().mixer_volume);
    skin_->set_position(kind_.duck_slider, own_settings().fade_music_volume);
    skin_->set_position(kind_.fade_slider, own_settings().fade_duration);
    if (!mixing_)
        skin_->set_position(kind_.music_slider, own_settings().music_volume);
    skin_->set_caption(duck_text, printed(L"%d", own_settings().fade_music_volume).c_str());
    skin_->set_caption(fade_text, printed(L"%d", own_settings().fade_duration).c_str());
    // The record mixer serves only the sound-card method, so its slider and button are off while
    // mixing. on_command tests the same again for the button.
    skin_->set_enable(kind_.mixer_slider, !mixing_);
    skin_->set_enable(kind_.record_mixer_button, !mixing_);
    if (mixing_) {
        skin_->set_progress_position(music_meter, 0);
        skin_->set_caption(music_level_text, L"inf");
    }
}

void session_window::step_slider(unsigned id, int delta, int minimum, int maximum) {
    if (skin_)
        step_skin_slider(hwnd, *skin_, id, delta, minimum, maximum);
}

void session_window::open_settings() {
    if (settings_window_)
        return;
    auto* container = new config_container(nullptr, kind_.page);
    // Set before create() is given the pointer's address, so that a change made through that
    // address is not overwritten afterwards. While it is not null, no second window opens.
    settings_window_ = container;
    container->create(hwnd, true, &settings_window_);
}

void session_window::toggle_voice() {
    if (fading_)
        return;
    // run() clears fading_ shortly before it returns, so the former thread may still be finishing;
    // it has to be gone before the next one is created.
    fader_.wait();
    voice_on_ = !voice_on_;
    skin_->set_check(kind_.voice_button, voice_on_);
    // Must be set before the thread exists. Set afterwards, it could undo the clearing by a fade
    // that ended quickly, and the voice button would stay blocked. Without a thread nobody else
    // clears it, hence the else branch.
    fading_ = true;
    if (fader_.create())
        fader_.priority(THREAD_PRIORITY_IDLE);
    else
        fading_ = false;
}

// Refused during a fade, because the thread worked out its levels for the method in force when it
// began. True tells the derived window that its skin no longer fits.
bool session_window::change_method(bool mixing) {
    if (fading_ || mixing == mixing_)
        return false;
    mixing_ = mixing;
    const int method = mixing ? 0 : 1;
    set_own_setting(&session_kind_settings::mixing, method);
    sessions().set_capture_method(method);
    return true;
}

// Closing is posted, not done on the spot, because it destroys the window and may delete this
// object while the handler is still running.
void session_window::on_command(unsigned id) {
    // Escape reaches the dialog as IDCANCEL, and closes it as it closes every other window.
    if (id == kind_.close_button || id == IDCANCEL)
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    else if (id == kind_.start_button)
        start();
    else if (id == kind_.stop_button)
        stop();
    else if (id == kind_.schedule_button)
        open_schedule_dialog(kind_.schedule, hwnd);
    else if (id == kind_.settings_button)
        open_settings();
    else if (id == kind_.effect_button)
        voice_effects().open_effect_window(hwnd);
    else if (id == kind_.mixing_radio || id == kind_.sound_card_radio)
        choose_method(id == kind_.mixing_radio);
    else if (id == kind_.voice_button)
        toggle_voice();
    else if (id == kind_.record_mixer_button && !mixing_)
        open_record_mixer_dialog(hwnd, kind_.session);
}

// Each position is stored at once. The duck and fade sliders change nothing in the session: the
// next voice fade reads their values from the settings.
void session_window::on_slider(unsigned id) {
    if (!skin_)
        return;
    const int position = skin_->get_position(id);
    if (id == kind_.voice_slider) {
        set_own_setting(&session_kind_settings::voice_volume, position);
        sessions().set_voice_volume(position);
    } else if (id == kind_.music_slider) {
        set_own_setting(&session_kind_settings::music_volume, position);
        // While the voice is on, the music stays at its lowered level. The new position is only
        // stored, and in sound-card mode the fade back takes it from there.
        if (!voice_on_)
            sessions().set_music_volume(position);
    } else if (id == kind_.mixer_slider) {
        set_own_setting(&session_kind_settings::mixer_volume, position);
        sessions().set_record_line_volume(position);
    } else if (id == kind_.duck_slider) {
        set_own_setting(&session_kind_settings::fade_music_volume, position);
        skin_->set_caption(duck_text, printed(L"%d", position).c_str());
    } else if (id == kind_.fade_slider) {
        set_own_setting(&session_kind_settings::fade_duration, position);
        skin_->set_caption(fade_text, printed(L"%d", position).c_str());
    }
}

// Runs on the fade thread. Settings and method are read once at the start, so a slider moved
// during a fade counts from the next one.
int session_window::fade_thread::run() {
    session_window& window = window_;
    const session_kind_settings own = window.own_settings();
    session_control& session = sessions();
    const bool mixing = window.mixing_;
    const int music = own.music_volume;
    // With a stored music volume of 80 and a main volume of 60, the music returns to 60 while
    // mixing and to 80 through the sound card. coarse is true just for capture type 0 with the
    // sound-card method.
    const voice_fade_levels levels{
        .duration_ms = own.fade_duration,
        .music_while_voice = own.fade_music_volume,
        .voice = own.voice_volume,
        .music = mixing ? session.get_main_volume() : music,
        .mini_music = mixing ? session.get_mini_volume() : music,
        .coarse = session.get_capture_type() == 0 && !mixing,
    };
    run_voice_fade(window.voice_on_, levels, window.fading_);
    // Lets toggle_voice and change_method in again.
    window.fading_ = false;
    return 0;
}
