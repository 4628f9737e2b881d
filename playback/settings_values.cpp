#include "playback/settings_values.h"

#include "common/core/config_section.h"

namespace {

template <class Settings, class Visitor>
void for_each_general_key(Settings& values, Visitor visit) {
    visit(L"mpeg_decoder", values.mpeg_decoder);
    visit(L"output", values.output);
    visit(L"decoder_resolution", values.resolution);
    visit(L"decoder_dither", values.dither);
    visit(L"playback_priority", values.priority);
}

template <class Settings, class Visitor>
void for_each_advanced_key(Settings& values, Visitor visit) {
    visit(L"auto_cross_enable", values.auto_cross.enabled);
    visit(L"auto_cross_length", values.auto_cross.ms);
    visit(L"force_cross_enable", values.force_cross.enabled);
    visit(L"force_cross_length", values.force_cross.ms);
    visit(L"fade_enable", values.fade.enabled);
    visit(L"fade_length", values.fade.ms);
    visit(L"seek_fade_enable", values.seek_fade.enabled);
    visit(L"seek_fade_length", values.seek_fade.ms);
    visit(L"remove_silence_enable", values.silence.enabled);
    visit(L"remove_silence_method", values.silence.method);
    visit(L"remove_silence_rms", values.silence.window_ms);
    visit(L"remove_silence_db", values.silence.threshold_db);
    visit(L"remove_silence_length", values.silence.length_ms);
    visit(L"visual_enable", values.visual.enabled);
    visit(L"visual_length", values.visual.ms);
}

// A value whose key is missing stays as it is.
struct key_reader {
    void operator()(const wchar_t* key, std::wstring& value) const { value = section.read(key, value); }
    void operator()(const wchar_t* key, double& value) const { value = section.read_float(key, value); }
    template <class Integer>
    void operator()(const wchar_t* key, Integer& value) const {
        value = static_cast<Integer>(section.read_int(key, static_cast<int>(value)));
    }

    config_section section = own_config_section();
};

struct key_writer {
    void operator()(const wchar_t* key, const std::wstring& value) const { section.write(key, value); }
    void operator()(const wchar_t* key, double value) const { section.write_float(key, value); }
    template <class Integer>
    void operator()(const wchar_t* key, Integer value) const {
        section.write_int(key, static_cast<int>(value));
    }

    config_section section = own_config_section();
};

} // namespace

general_settings general_settings::load() {
    general_settings values;
    for_each_general_key(values, key_reader());
    return values;
}

void general_settings::save() const {
    for_each_general_key(*this, key_writer());
}

advanced_settings advanced_settings::load() {
    advanced_settings values;
    for_each_advanced_key(values, key_reader());
    return values;
}

void advanced_settings::save() const {
    for_each_advanced_key(*this, key_writer());
}
