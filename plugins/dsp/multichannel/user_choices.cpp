/*
 * Loads, stores and converts the user's choices, which are kept as slider positions and menu
 * indices. The table `rows` drives both loading and storing, and limits what is read to values the
 * rest of the code can use. `to_settings` turns positions into linear gains and delays for the
 * engine. The processor's on/off switch has a small table of its own, because it is not part of
 * the choices.
 */
#include "plugins/dsp/multichannel/user_choices.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

#include <cmath>

namespace {

// In metres per second. With delays counted in fiftieths of a sample, one slider position then
// stands for a fiftieth of a metre, or 2 cm.
constexpr int speed_of_sound = 330;
using row = setting_row<user_choices>;
using U = user_choices;

// A missing value, or a menu entry that is not there, leaves the choice as a new `user_choices` has it.
template <auto... field>
constexpr row menu_entry(const wchar_t* key, std::size_t count) {
    // The limit matters because `to_settings` uses the loaded index on `layout_choices` without a
    // check of its own.
    return row::at<field...>(key, settings_rows::as_before).index_into(int(count));
}
template <auto... field>
constexpr row slider(const wchar_t* key, int centre = U::gain_centre) {
    // The limits equal the range of the slider on screen, so a loaded position can always be
    // shown.
    return row::at<field...>(key, settings_rows::as_before).clamped(0, 2 * centre);
}
template <auto... field>
constexpr row distance(const wchar_t* key) {
    return slider<field...>(key, U::delay_centre);
}

// `delay_rate` has no row, so whoever loads the choices must carry it over. The keys are the
// format of the settings file: renaming one loses the value stored under the old name.
constexpr row rows[] = {
    menu_entry<&U::speaker>(L"speaker", std::size(layout_choices)),
    menu_entry<&U::resolution>(L"resolution", std::size(resolution_names)),
    slider<&U::master_gain>(L"master_gain"),
    slider<&U::voice_gain>(L"voice_gain"),
    slider<&U::surround_gain>(L"surround_gain"),
    slider<&U::lfe_gain>(L"lfe_gain"),
    slider<&U::drc_level>(L"drc_level"),
    row::at<&U::normalize>(L"normalize", settings_rows::as_before),
    row::at<&U::channel_normalize>(L"channel_normalize", settings_rows::as_before),
    row::at<&U::voice_control>(L"voice_control", settings_rows::as_before),
    row::at<&U::surround>(L"surround", settings_rows::as_before),
    row::at<&U::delay>(L"delay", settings_rows::as_before),
    // Each speaker's gain and distance, in the order of the speakers.
    slider<&U::output_gains, 0>(L"outgainl"),
    distance<&U::delays, 0>(L"delayl"),
    slider<&U::output_gains, 1>(L"outgainc"),
    distance<&U::delays, 1>(L"delayc"),
    slider<&U::output_gains, 2>(L"outgainr"),
    distance<&U::delays, 2>(L"delayr"),
    slider<&U::output_gains, 3>(L"outgainsl"),
    distance<&U::delays, 3>(L"delaysl"),
    slider<&U::output_gains, 4>(L"outgainsr"),
    distance<&U::delays, 4>(L"delaysr"),
    slider<&U::output_gains, 5>(L"outgainlfe"),
    distance<&U::delays, 5>(L"delaylfe"),
};

struct stored_switch {
    bool enabled = false;
};

using switch_row = setting_row<stored_switch>;

// Without a stored value the processor counts as off.
constexpr switch_row switch_rows[] = {switch_row::at<&stored_switch::enabled>(L"enable", false)};

float gain_at(int position) {
    // Lower positions are louder, and each step is 0.2 dB. The centre gives 1, 100 steps below it
    // give 10, and 100 steps above give 0.1.
    return float(std::pow(10, (user_choices::gain_centre - position) * 0.01));
}

} // namespace

user_choices user_choices::load() {
    // Starts from the defaults, which remain wherever the settings hold no value.
    user_choices choices;
    load_settings(own_config_section(), rows, choices);
    return choices;
}

void user_choices::store() const {
    save_settings(own_config_section(), rows, *this);
}

multichannel_settings user_choices::to_settings() const {
    const layout_choice& layout = layout_choices[speaker];
    // The compression level is the inverse of a gain, so it grows with the position: the centre
    // gives 1, and 5 steps above it give about 1.12 where a gain would be 0.89.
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
        // Ten steps past the centre at 48000 Hz give 480000 / 330 = 1454 fiftieths, which the
        // stream cuts to 29 samples. Positions below the centre give negative delays. The product
        // is formed in 64 bits so that it cannot overflow an `int`.
        settings.delays[position] = int(int64_t{delays[position] - delay_centre} * delay_rate / speed_of_sound);
    }
    return settings;
}

bool load_enabled() {
    stored_switch stored;
    load_settings(own_config_section(), switch_rows, stored);
    return stored.enabled;
}

void store_enabled(bool enabled) {
    save_settings(own_config_section(), switch_rows, stored_switch{enabled});
}
