// What the record and the cast window share: the voice button and its fade, the choice between mixing and the sound
// card, the sliders of the levels with their two meters, the settings window, the session's messages and the time
// shown. Each window adds its own transport and texts, and names its settings and control ids in a kind. UI thread,
// but for the fade thread, which ramps the levels, and the meter components, which post.
#pragma once

#include "common/core/thread.h"
#include "common/core/timer.h"
#include "common/ui/dialog.h"
#include "common/ui/only_window.h"
#include "common/ui/skin/skin.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "session/windows/window_parts.h"

#include <atomic>
#include <memory>
#include <optional>

// What tells the two windows apart in what they share: the settings that it edits and the ids of its controls.
struct session_window_kind {
    session_kind session;
    GUID key_scope; // of the actions that its keys run
    unsigned template_id;
    int schedule;        // the schedule_kind of the schedule button
    const wchar_t* page; // the options page that the settings button opens
    const wchar_t* x_key;
    const wchar_t* y_key;
    session_kind_settings session_settings::*settings;
    unsigned close_button;
    unsigned schedule_button;
    unsigned settings_button;
    unsigned effect_button;
    unsigned start_button;
    unsigned running_button; // stands in place of the start button while the session runs
    unsigned stop_button;
    unsigned idle_stop_button; // stands in place of the stop button while it does not
    unsigned mixing_radio;
    unsigned sound_card_radio;
    unsigned voice_button;
    unsigned record_mixer_button;
    unsigned voice_slider;
    unsigned music_slider;
    unsigned mixer_slider;
    unsigned duck_slider;
    unsigned fade_slider;
};

class session_window : public dialog, public virtual window_in_use, protected timer {
public:
    ~session_window() override;

    // Shows the window where it stood last.
    bool open(HWND owner);

    // A key runs the action bound to it in the kind's scope, and then does what it does in any dialog.
    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The start and stop buttons of the kind run these.
    virtual void start() = 0;
    virtual void stop() = 0;
    void toggle_voice();
    virtual void choose_method(bool mixing) = 0;
    bool is_mixing() const { return mixing_; }
    // The window's options page in a window of its own, one at a time.
    void open_settings();
    // Moves a slider by `delta` within its range, as if the user had moved it.
    void step_slider(unsigned id, int delta, int minimum, int maximum);
    const session_window_kind& kind() const { return kind_; }

protected:
    explicit session_window(const session_window_kind& kind) : kind_(kind) {}

    virtual void on_init() = 0;
    // The window is gone. The object may delete itself here.
    virtual void on_closed() {}
    // The buttons that the kind names; the window handles its own first.
    virtual void on_command(unsigned id);
    virtual void on_slider(unsigned id);
    void on_timer() override = 0;

    // The start of WM_INITDIALOG: the meters, the snapping, the voice off and the method from the settings.
    void begin_init();
    // Opens the prepared session with the window's settings, and shows what it had to say.
    void open_session(std::optional<int> monitor_mode = std::nullopt);
    // Shows the texts the session has left, if any; true when there were some.
    bool show_messages();
    // The session's texts as they stand, in a box of their own: what the session said while no job of the window ran.
    void show_texts(const std::wstring& texts);
    // "00:12:34" since the start, or empty while the session does not run.
    std::wstring elapsed_time() const;
    // False when the method stays as it is; otherwise the window builds its skin again.
    bool change_method(bool mixing);
    void restore_position();
    void save_position();
    void show_elapsed_time();

    // Replaces the skin by one of a single region that `design` outlines.
    const _region* make_skin(std::unique_ptr<dib> image, const RECT& design);
    // Shows the start and stop buttons of a session that runs, or of one that does not.
    void show_transport(bool running);
    // The buttons of the schedule, the settings, the effects and the record mixer, and the radios of the method, with
    // the tips that name the window's work.
    template <class sheet>
    void add_setup_buttons(const skin_builder& add, const wchar_t* schedule_tip, const wchar_t* mixing_tip,
                           const wchar_t* sound_card_tip) const;
    // The sliders of the voice, the music (when `music_slider` is given), the mixer, the ducking and the fade.
    template <class sheet>
    void add_volume_sliders(const skin_builder& add, std::optional<unsigned> music_slider) const;
    // The two meters with their texts, and the texts of the ducking and the fade.
    template <class sheet>
    void add_levels(const skin_builder& add) const;
    // Sets what add_volume_sliders and add_levels made, and the radios of the method, from the settings.
    void set_shared_controls();
    session_kind_settings own_settings() const { return settings.get(kind_.settings); }
    template <class Field>
    void set_own_setting(Field session_kind_settings::*field, const Field& value) const {
        settings.edit([&](session_settings& s) { (s.*kind_.settings).*field = value; });
    }

    const session_window_kind& kind_;
    std::unique_ptr<skin> skin_;
    bool mixing_ = true;
    std::atomic<bool> voice_on_ = false;
    std::atomic<bool> fading_ = false;
    DWORD start_tick_ = 0;

private:
    class fade_thread : public thread {
    public:
        explicit fade_thread(session_window& window) : window_(window) {}
        ~fade_thread() override { wait(); }
        int run() override;

    private:
        session_window& window_;
    };

    fade_thread fader_{*this};
    dialog* settings_window_ = nullptr;
};

template <class sheet>
void session_window::add_setup_buttons(const skin_builder& add, const wchar_t* schedule_tip, const wchar_t* mixing_tip,
                                       const wchar_t* sound_card_tip) const {
    add.button(kind_.schedule_button, schedule_tip, sheet::schedule);
    add.button(kind_.settings_button, L"환경 설정", sheet::settings);
    add.button(kind_.effect_button, L"이펙트", sheet::effects);
    add.button(kind_.record_mixer_button, L"녹음 믹서 열기", sheet::mixer);
    add.button(kind_.mixing_radio, mixing_tip, sheet::mixing);
    add.button(kind_.sound_card_radio, sound_card_tip, sheet::sound_card);
}

template <class sheet>
void session_window::add_volume_sliders(const skin_builder& add, std::optional<unsigned> music_slider) const {
    add.slider(kind_.voice_slider, sheet::voice_track, sheet::voice_thumb, 1000);
    if (music_slider)
        add.slider(*music_slider, sheet::music_track, sheet::music_thumb, 1000, &sheet::music_track_image);
    add.slider(kind_.mixer_slider, sheet::mixer_track, sheet::mixer_thumb, 1000);
    add.slider(kind_.duck_slider, sheet::duck_track, sheet::duck_thumb, 1000);
    add.slider(kind_.fade_slider, sheet::fade_track, sheet::fade_thumb, 2500);
}

template <class sheet>
void session_window::add_levels(const skin_builder& add) const {
    // A little taller than the meter's column, so that the whole height of the text shows.
    if (mixing_) {
        add.text(music_level_text, {117, 105, 146, 119}, align_centre);
        add.meter(music_meter, {127, 68, 136, 100}, sheet::lit_level);
    }
    add.text(voice_level_text, mixing_ ? RECT{150, 105, 177, 119} : RECT{128, 105, 166, 119}, align_centre);
    add.meter(voice_meter, mixing_ ? RECT{159, 68, 168, 100} : RECT{144, 58, 153, 100}, sheet::lit_level);
    add.text(duck_text, {254, 71, 288, 83}, align_left, 8);
    add.text(fade_text, {254, 102, 288, 114}, align_left, 8);
}
