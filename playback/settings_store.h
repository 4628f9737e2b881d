// The `playback_settings` component.
#pragma once

#include "common/core/critsec.h"
#include "playback/settings_values.h"

class settings_store final : public static_component<playback_settings> {
public:
    static settings_store& instance();

    general_settings general() { return get(general_); }
    void set_general(const general_settings& values) { set(general_, values); }
    advanced_settings advanced() { return get(advanced_); }
    void set_advanced(const advanced_settings& values);

    std::wstring get_mpeg_decoder() override { return get(general_.mpeg_decoder); }
    void set_mpeg_decoder(const wchar_t* name) override;
    int get_resolution() override { return get(general_.resolution); }
    void set_resolution(int resolution) override { set(general_.resolution, resolution); }
    int get_dither() override { return get(general_.dither); }
    void set_dither(int dither) override { set(general_.dither, dither); }
    playback_priority get_priority() override { return get(general_.priority); }
    void set_priority(playback_priority priority) override { set(general_.priority, priority); }
    std::wstring get_output() override { return get(general_.output); }
    void set_output(const wchar_t* name) override;

    void get_auto_cross(bool& enable, int& ms) override { unpack(advanced_.auto_cross, enable, ms); }
    void set_auto_cross(bool enable, int ms) override { set(advanced_.auto_cross, {enable, ms}); }
    void get_force_cross(bool& enable, int& ms) override { unpack(advanced_.force_cross, enable, ms); }
    void set_force_cross(bool enable, int ms) override { set(advanced_.force_cross, {enable, ms}); }
    void get_fade(bool& enable, int& ms) override { unpack(advanced_.fade, enable, ms); }
    void set_fade(bool enable, int ms) override { set(advanced_.fade, {enable, ms}); }
    void get_seek_fade(bool& enable, int& ms) override { unpack(advanced_.seek_fade, enable, ms); }
    void set_seek_fade(bool enable, int ms) override { set(advanced_.seek_fade, {enable, ms}); }
    void get_remove_silence(bool& enable, silence_method& method, int& window_ms, double& threshold_db,
                            int& length_ms) override;
    void set_remove_silence(bool enable, silence_method method, int window_ms, double threshold_db,
                            int length_ms) override;
    void get_visual(bool& enable, int& ms) override { unpack(advanced_.visual, enable, ms); }
    void set_visual(bool enable, int ms) override { set(advanced_.visual, {enable, ms}); }

private:
    template <class Value>
    Value get(const Value& field) {
        auto_sync guard(lock_);
        return field;
    }
    template <class Value>
    void set(Value& field, const std::type_identity_t<Value>& value) {
        auto_sync guard(lock_);
        field = value;
    }
    void unpack(const switched_length& field, bool& enable, int& ms);

    critsec lock_;
    general_settings general_;
    advanced_settings advanced_;
};
