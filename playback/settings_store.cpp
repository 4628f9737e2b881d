/*
 * Moves the playback settings between memory and the settings file, and passes the silence switch
 * on to the trimmers. Each path here that can change that switch ends in
 * silence_trimmer::set_all_enabled, since the trimmers keep their own copy of it.
 */
#include "playback/settings_store.h"

#include "common/core/text.h"
#include "playback/silence_trimmer.h"

settings_store& settings_store::instance() {
    static settings_store store;
    return store;
}

void settings_store::load() {
    general_.load();
    advanced_.load();
    // Comes after advanced_.load(), so that the trimmers get the value from the file and not the
    // default.
    silence_trimmer::set_all_enabled(advanced().silence.enabled);
}

void settings_store::save() {
    general_.save(general());
    advanced_.save(advanced());
}

void settings_store::save_advanced(const advanced_settings& values) {
    advanced_.save(values);
    silence_trimmer::set_all_enabled(values.silence.enabled);
}

void settings_store::set_mpeg_decoder(const wchar_t* name) {
    general_.set(&general_settings::mpeg_decoder, std::wstring(or_empty(name)));
}

void settings_store::set_output(const wchar_t* name) {
    general_.set(&general_settings::output, std::wstring(or_empty(name)));
}

void settings_store::get_remove_silence(bool& enable, silence_method& method, int& window_ms, double& threshold_db,
                                        int& length_ms) {
    // One copy serves all five values; fetching them one by one could mix those from before and
    // after a change.
    const silence_settings values = advanced().silence;
    enable = values.enabled;
    method = values.method;
    window_ms = values.window_ms;
    threshold_db = values.threshold_db;
    length_ms = values.length_ms;
}

void settings_store::set_remove_silence(bool enable, silence_method method, int window_ms, double threshold_db,
                                        int length_ms) {
    // The braces fill silence_settings by position, so the order here must follow the order of its
    // fields.
    advanced_.set(&advanced_settings::silence, {enable, method, window_ms, threshold_db, length_ms});
    silence_trimmer::set_all_enabled(enable);
}

void settings_store::unpack(const switched_length& value, bool& enable, int& ms) {
    enable = value.enabled;
    ms = value.ms;
}
