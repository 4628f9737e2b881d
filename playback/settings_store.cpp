#include "playback/settings_store.h"

#include "common/core/text.h"
#include "playback/silence_trimmer.h"

settings_store& settings_store::instance() {
    static settings_store store;
    return store;
}

void settings_store::set_advanced(const advanced_settings& values) {
    set(advanced_, values);
    silence_trimmer::set_all_enabled(values.silence.enabled);
}

void settings_store::set_mpeg_decoder(const wchar_t* name) {
    set(general_.mpeg_decoder, or_empty(name));
}

void settings_store::set_output(const wchar_t* name) {
    set(general_.output, or_empty(name));
}

void settings_store::get_remove_silence(bool& enable, silence_method& method, int& window_ms, double& threshold_db,
                                        int& length_ms) {
    const silence_settings values = get(advanced_.silence);
    enable = values.enabled;
    method = values.method;
    window_ms = values.window_ms;
    threshold_db = values.threshold_db;
    length_ms = values.length_ms;
}

void settings_store::set_remove_silence(bool enable, silence_method method, int window_ms, double threshold_db,
                                        int length_ms) {
    set(advanced_.silence, {enable, method, window_ms, threshold_db, length_ms});
    silence_trimmer::set_all_enabled(enable);
}

void settings_store::unpack(const switched_length& field, bool& enable, int& ms) {
    const switched_length value = get(field);
    enable = value.enabled;
    ms = value.ms;
}
