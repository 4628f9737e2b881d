// The library's one session manager: the component that the main window and the mini player find, and the
// session_control that the windows, pages and taps of this library steer. It alone changes the mixer and the players'
// volumes for a session, and drives every session_sink alike. The fields are single words without a lock.
#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "contracts/session_manager.h"
#include "session/capture/mixer_lines.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/session_sink.h"
#include "session/windows/cast_window.h"
#include "session/windows/record_window.h"

#include <atomic>
#include <vector>

namespace {

class session_manager_service final : public static_component<session_manager>, public session_control {
public:
    HWND open_cast_window() override {
        if (opened_ || record_window::open_one() || cast_window::open_one())
            return nullptr;
        kind_ = session_kind::cast;
        return cast_window::open();
    }
    HWND open_record_window() override {
        if (opened_ || record_window::open_one() || cast_window::open_one())
            return nullptr;
        kind_ = session_kind::record;
        return record_window::open();
    }

    void set_mini_player_linked(bool linked) override {
        mini_linked_ = linked;
        if (!linked)
            if (auto* mini = core::get_player(false)) {
                mini->set_mute(false);
                mini->set_volume(mini_volume_);
            }
    }
    bool is_mini_player_linked() override { return mini_linked_; }
    void set_main_volume(int volume) override { main_volume_ = volume; }
    void set_main_mute(bool muted) override { main_mute_ = muted; }
    void set_mini_volume(int volume) override { mini_volume_ = volume; }
    void set_mini_mute(bool muted) override { mini_mute_ = muted; }

    bool is_opened() override { return opened_; }
    bool is_started() override { return started_; }

    void prepare() override {
        settle_mixer_defaults();
        const session_settings s = settings.get();
        mixer().select_capture_device(s.capture_device);
        if (s.capture_playback_microphone >= 0)
            mixer().force_playback_microphone(s.capture_playback_microphone);
        if (s.capture_playback_wave >= 0)
            mixer().force_playback_wave(s.capture_playback_wave);
        if (s.capture_record_microphone >= 0)
            mixer().force_record_microphone(s.capture_record_microphone);
        saved_wave_volume_ = mixer().get_playback_volume(mixer().playback_wave());
        prepared_ = true;
    }

    bool open() override {
        engine.abandoning = false;
        sinks_.clear();
        for (auto sink : components<session_sink>()) {
            sink->open_source();
            sinks_.push_back(std::move(sink));
        }
        opened_ = true;
        return true;
    }

    // The engine reports a failed start only through its message list; a start that left no encoder running failed.
    // A player's tap reports the playing title as soon as the engine takes its sound, which is before the sinks have
    // all returned from their start: a title reported while they start is passed on, not lost.
    bool start() override {
        starting_ = true;
        for (auto& sink : sinks_)
            sink->start();
        started_ = engine.running.load();
        starting_ = false;
        return started_;
    }

    void abandon_start() override { engine.abandoning = true; }

    void stop() override {
        for (auto& sink : sinks_)
            sink->stop();
        started_ = false;
    }

    void pause(bool paused) override {
        for (auto& sink : sinks_)
            sink->pause(paused);
    }

    void close() override {
        mixer().set_playback_line_enabled(mixer().playback_microphone(), false);
        mixer().set_playback_volume(mixer().playback_wave(), saved_wave_volume_);
        restore_player(true, main_volume_, main_mute_);
        restore_player(false, mini_volume_, mini_mute_);
        for (auto& sink : sinks_)
            sink->close();
        sinks_.clear();
        opened_ = false;
        prepared_ = false;
        started_ = false;
        monitor_mode_ = 1;
    }

    void send_title(const wchar_t* text) override {
        if (started_ || starting_)
            for (auto& sink : sinks_)
                sink->send_title(text);
    }

    session_kind get_kind() override { return kind_; }

    void set_capture_type(int type) override {
        if (started_ || !prepared_)
            return;
        const bool enable = type == 0 ? monitor_mode_ == 1 : capture_method_ == 1;
        mixer().set_playback_line_enabled(mixer().playback_microphone(), enable);
        capture_type_ = type;
        if (opened_)
            engine_set_capture_type(type);
    }
    int get_capture_type() override { return capture_type_; }

    void set_capture_method(int method) override {
        if (!prepared_)
            return;
        capture_method_ = method;
        const bool ks = capture_type_ == 1;
        if (method == 1) {
            set_player_volumes(main_volume_, mini_volume_);
            mixer().set_playback_volume(mixer().playback_wave(),
                                        voice_on_ ? own_settings().fade_music_volume : own_settings().music_volume);
            if (ks)
                mixer().set_playback_volume(mixer().playback_microphone(), voice_on_ ? voice_volume() : 0);
            mixer().select_record_line(chosen_record_line_);
            mixer().set_playback_line_enabled(mixer().playback_microphone(), true);
            mute_players(false);
        } else {
            if (voice_on_) {
                const int music = own_settings().fade_music_volume;
                set_player_volumes(music, music);
                if (ks)
                    mixer().set_record_volume(mixer().record_microphone(), voice_volume());
            }
            Sleep(100);
            mixer().set_playback_volume(mixer().playback_wave(), saved_wave_volume_);
            if (ks)
                mixer().set_playback_line_enabled(mixer().playback_microphone(), false);
            mixer().select_record_line(mixer().record_microphone());
            if (!ks)
                mixer().set_playback_line_enabled(mixer().playback_microphone(), monitor_mode_ == 1);
            mute_players(monitor_mode_ != 0 && monitor_mode_ != 1);
        }
        engine_set_capture_method(method);
    }
    int get_capture_method() override { return capture_method_; }

    void set_voice(bool on) override {
        if (!prepared_)
            return;
        voice_on_ = on;
        engine_set_voice(on);
    }
    bool is_voice_on() override { return voice_on_; }

    void choose_record_line(int index) override {
        if (prepared_ && index != chosen_record_line_) {
            mixer().select_record_line(index);
            chosen_record_line_ = index;
        }
    }
    void set_record_line_volume(int level) override {
        if (prepared_)
            mixer().set_record_volume(chosen_record_line_, level);
    }
    void set_music_volume(int level) override {
        if (!prepared_)
            return;
        if (capture_method_ == 1)
            mixer().set_playback_volume(mixer().playback_wave(), level);
        else if (auto* main = core::get_player(true))
            main->set_volume(level);
    }
    void set_mini_music_volume(int level) override {
        if (prepared_ && capture_method_ != 1 && mini_linked_)
            if (auto* mini = core::get_player(false))
                mini->set_volume(level);
    }
    void set_voice_volume(int level) override {
        if (!prepared_)
            return;
        if (capture_method_ == 1) {
            mixer().set_playback_volume(mixer().playback_microphone(), level);
        } else {
            mixer().set_record_volume(mixer().record_microphone(), level);
            if (capture_type_ == 0)
                mixer().set_playback_volume(mixer().playback_microphone(), level);
        }
    }

    void set_monitor_mode(int mode) override {
        if (!prepared_ || capture_method_ == 1)
            return;
        monitor_mode_ = mode;
        const bool wave = capture_type_ == 0;
        if (mode == 0) {
            mixer().set_playback_line_enabled(mixer().playback_microphone(), false);
            mute_players(false);
        } else if (mode == 1) {
            if (wave)
                mixer().set_playback_line_enabled(mixer().playback_microphone(), true);
            mute_players(false);
        } else {
            if (wave)
                mixer().set_playback_line_enabled(mixer().playback_microphone(), false);
            mute_players(true);
        }
        engine_set_monitor_mode(mode);
    }

    void set_master_volume(int level) override {
        if (prepared_)
            mixer().set_master_volume(level);
    }
    int get_master_volume() override { return prepared_ ? mixer().get_master_volume() : -1; }
    int get_main_volume() override { return main_volume_; }
    int get_mini_volume() override { return mini_volume_; }

    void set_kind(session_kind kind) override { kind_ = kind; }

private:
    session_kind_settings own_settings() const {
        return settings.get(kind_ == session_kind::cast ? &session_settings::cast : &session_settings::record);
    }
    int voice_volume() const { return own_settings().voice_volume; }

    void set_player_volumes(int main_level, int mini_level) {
        if (auto* main = core::get_player(true))
            main->set_volume(main_level);
        if (mini_linked_)
            if (auto* mini = core::get_player(false))
                mini->set_volume(mini_level);
    }

    void mute_players(bool muted) {
        if (auto* main = core::get_player(true))
            main->set_mute(muted);
        if (mini_linked_)
            if (auto* mini = core::get_player(false))
                mini->set_mute(muted);
    }

    // Closing gives a player back the volume and mute that the user chose, whatever the monitoring did to them.
    void restore_player(bool main, int volume, bool muted) {
        if (auto* player = core::get_player(main)) {
            player->set_volume(volume);
            player->set_mute(muted);
        }
    }

    std::atomic<session_kind> kind_ = session_kind::record;
    std::atomic<bool> prepared_ = false, opened_ = false, started_ = false, starting_ = false;
    std::atomic<bool> mini_linked_ = false;
    std::atomic<int> capture_method_ = 1;
    std::atomic<bool> voice_on_ = false;
    std::atomic<int> capture_type_ = 1;
    std::atomic<int> monitor_mode_ = 1;
    std::vector<component_ptr<session_sink>> sinks_;
    int chosen_record_line_ = 0;
    std::atomic<int> main_volume_ = 1000, mini_volume_ = 1000;
    std::atomic<bool> main_mute_ = false, mini_mute_ = false;
    int saved_wave_volume_ = -1;
};

static_component_registrar<session_manager_service> manager_record;

} // namespace

session_control& sessions() {
    return *manager_record.get_component();
}
