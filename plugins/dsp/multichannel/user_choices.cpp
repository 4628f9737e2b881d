#include "plugins/dsp/multichannel/user_choices.h"

#include "common/core/config_section.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int speed_of_sound = 330;
constexpr const wchar_t* enabled_key = L"enable";
constexpr const wchar_t* speaker_suffixes[speaker_count] = {L"l", L"c", L"r", L"sl", L"sr", L"lfe"};

constexpr struct {
    const wchar_t* key;
    int user_choices::*field;
} slider_keys[] = {
    {L"master_gain", &user_choices::master_gain},     {L"voice_gain", &user_choices::voice_gain},
    {L"surround_gain", &user_choices::surround_gain}, {L"lfe_gain", &user_choices::lfe_gain},
    {L"drc_level", &user_choices::drc_level},
};

constexpr struct {
    const wchar_t* key;
    bool user_choices::*field;
} flag_keys[] = {
    {L"normalize", &user_choices::normalize},
    {L"channel_normalize", &user_choices::channel_normalize},
    {L"voice_control", &user_choices::voice_control},
    {L"surround", &user_choices::surround},
    {L"delay", &user_choices::delay},
};

std::wstring speaker_key(const wchar_t* prefix, int position) {
    return std::wstring(prefix) + speaker_suffixes[position];
}

int read_slider(const config_section& section, const std::wstring& key, int centre) {
    return std::clamp(section.read_int(key.c_str(), centre), 0, 2 * centre);
}

int read_index(const config_section& section, const wchar_t* key, int count, int fallback) {
    const int index = section.read_int(key, fallback);
    return index >= 0 && index < count ? index : fallback;
}

float gain_at(int position) {
    return float(std::pow(10, (user_choices::gain_centre - position) * 0.01));
}

} // namespace

user_choices user_choices::load() {
    const config_section section = own_config_section();
    user_choices choices;
    choices.speaker = read_index(section, L"speaker", std::size(layout_choices), stereo_choice);
    choices.resolution = read_index(section, L"resolution", std::size(resolution_names), sample_int16);
    for (const auto& [key, field] : slider_keys)
        choices.*field = read_slider(section, key, gain_centre);
    for (const auto& [key, field] : flag_keys)
        choices.*field = section.read_bool(key, choices.*field);
    for (int position = 0; position < speaker_count; ++position) {
        choices.output_gains[position] = read_slider(section, speaker_key(L"outgain", position), gain_centre);
        choices.delays[position] = read_slider(section, speaker_key(L"delay", position), delay_centre);
    }
    return choices;
}

void user_choices::store() const {
    const config_section section = own_config_section();
    section.write_int(L"speaker", speaker);
    section.write_int(L"resolution", resolution);
    for (const auto& [key, field] : slider_keys)
        section.write_int(key, this->*field);
    for (const auto& [key, field] : flag_keys)
        section.write_bool(key, this->*field);
    for (int position = 0; position < speaker_count; ++position) {
        section.write_int(speaker_key(L"outgain", position).c_str(), output_gains[position]);
        section.write_int(speaker_key(L"delay", position).c_str(), delays[position]);
    }
}

multichannel_settings user_choices::to_settings() const {
    const layout_choice& layout = layout_choices[speaker];
    multichannel_settings settings{.output_layout = make_channel_layout(layout.row, resolution, layout.encoding),
                                   .normalize = normalize,
                                   .channel_normalize = channel_normalize,
                                   .surround = surround,
                                   .voice_control = voice_control,
                                   .master_gain = gain_at(master_gain),
                                   .voice_gain = gain_at(voice_gain),
                                   .surround_gain = gain_at(surround_gain),
                                   .lfe_gain = gain_at(lfe_gain),
                                   .drc_level = 1 / gain_at(drc_level),
                                   .delay = delay};
    for (int position = 0; position < speaker_count; ++position) {
        settings.output_gains[position] = gain_at(output_gains[position]);
        settings.delays[position] = int(int64_t{delays[position] - delay_centre} * delay_rate / speed_of_sound);
    }
    return settings;
}

bool load_enabled() {
    return own_config_section().read_bool(enabled_key);
}

void store_enabled(bool enabled) {
    own_config_section().write_bool(enabled_key, enabled);
}
