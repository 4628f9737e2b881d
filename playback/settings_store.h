// The `playback_settings` component. The pages change the values on the UI thread while playback threads read them;
// each half is a shared_settings of its own.
#pragma once

#include "common/core/shared_settings.h"
#include "playback/settings_values.h"

// The getters copy a whole half and pick their value from the copy, so two calls in a row may see
// different states. The setters name one field by its member pointer and leave the rest of the
// half to shared_settings.
class settings_store final : public static_component<playback_settings> {
public:
    // The one store, built on the first call; the language makes that first call safe to race
    // between threads.
    static settings_store& instance();

    // From the settings file, and back.
    void load();
    void save();

    // A copy: changing it has no effect on the store until it is handed to save_general().
    general_settings general() { return general_.get(); }
    // Takes effect at once, and is kept in the file.
    void save_general(const general_settings& values) { general_.save(values); }
    advanced_settings advanced() { return advanced_.get(); }
    // Unlike save_general(), this also has to switch the trimmers, so a change to the advanced
    // half must not bypass it.
    void save_advanced(const advanced_settings& values);

    std::wstring get_mpeg_decoder() override { return general().mpeg_decoder; }
    void set_mpeg_decoder(const wchar_t* name) override;
    int get_resolution() override { return general().resolution; }
    void set_resolution(int resolution) override { general_.set(&general_settings::resolution, resolution); }
    int get_dither() override { return general().dither; }
    void set_dither(int dither) override { general_.set(&general_settings::dither, dither); }
    playback_priority get_priority() override { return general().priority; }
    void set_priority(playback_priority priority) override { general_.set(&general_settings::priority, priority); }
    std::wstring get_output() override { return general().output; }
    void set_output(const wchar_t* name) override;

    // Below 0 the length is an overlap, above 0 a gap: -2000 lets two tracks sound together for
    // two seconds.
    void get_auto_cross(bool& enable, int& ms) override { unpack(advanced().auto_cross, enable, ms); }
    void set_auto_cross(bool enable, int ms) override { advanced_.set(&advanced_settings::auto_cross, {enable, ms}); }
    void get_force_cross(bool& enable, int& ms) override { unpack(advanced().force_cross, enable, ms); }
    void set_force_cross(bool enable, int ms) override { advanced_.set(&advanced_settings::force_cross, {enable, ms}); }
    void get_fade(bool& enable, int& ms) override { unpack(advanced().fade, enable, ms); }
    void set_fade(bool enable, int ms) override { advanced_.set(&advanced_settings::fade, {enable, ms}); }
    void get_seek_fade(bool& enable, int& ms) override { unpack(advanced().seek_fade, enable, ms); }
    void set_seek_fade(bool enable, int ms) override { advanced_.set(&advanced_settings::seek_fade, {enable, ms}); }
    void get_remove_silence(bool& enable, silence_method& method, int& window_ms, double& threshold_db,
                            int& length_ms) override;
    void set_remove_silence(bool enable, silence_method method, int window_ms, double threshold_db,
                            int length_ms) override;
    void get_visual(bool& enable, int& ms) override { unpack(advanced().visual, enable, ms); }
    void set_visual(bool enable, int ms) override { advanced_.set(&advanced_settings::visual, {enable, ms}); }

private:
    // Hands out the length even when the switch is off, so a caller must look at `enable` before
    // using `ms`; session_options::length_if_enabled does so.
    static void unpack(const switched_length& value, bool& enable, int& ms);

    // The halves are loaded and saved one after the other. No single copy covers both, so a reader
    // that needs values from each takes two.
    shared_settings<general_settings> general_;
    shared_settings<advanced_settings> advanced_;
};
