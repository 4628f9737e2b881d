#include "skin/main_panels.h"

#include "contracts/skin_ids.h"
#include "skin/sheets.h"

namespace {

using id = main_control;
constexpr auto hidden = button_plan::hidden;

constexpr int preamp_steps = 24;
constexpr int band_steps = 50;
constexpr int headphone_steps = 100;

template <class Sheet>
void add_common_buttons(skinned_window& window, const _region* panel) {
    window.add_buttons(panel, {
                                  {id::toggle_panel, L"이퀄라이저/Headphone 숨기기", Sheet::hide_panel},
                                  {id::effects, L"DSP/Effect", Sheet::effects},
                                  {id::multichannel, L"MultiChannel", Sheet::multichannel},
                                  {id::normalize, L"Normalize", Sheet::normalize},
                                  {id::dsp_plugins, L"DSP Plugin", Sheet::dsp_plugins},
                              });
}

template <class Sheet>
std::unique_ptr<skin_scroll> make_panel_slider(unsigned slider_id, unsigned index, int maximum, int position) {
    auto slider = make_skin_slider(slider_id, L"", Sheet::tracks[index], Sheet::thumbs[index], maximum);
    slider->position = position;
    slider->report_on_release = true;
    return slider;
}

} // namespace

const _region* add_equalizer_sheet(skinned_window& window) {
    return window.add_sheet(skin_sheet::equalizer, equalizer_sheet::place);
}

void add_equalizer_controls(skinned_window& window, const _region* panel) {
    add_common_buttons<equalizer_sheet>(window, panel);
    window.add_buttons(panel, {
                                  {id::equalizer_off, L"이퀄라이저 적용", equalizer_sheet::switch_off, hidden},
                                  {id::equalizer_on, L"이퀄라이저 적용하지 않음", equalizer_sheet::switch_on},
                                  {id::equalizer_reset, L"리셋(Reset)", equalizer_sheet::reset},
                                  {id::equalizer_presets, L"프리셋(Preset)", equalizer_sheet::presets},
                                  {id::headphone_page, L"Headphone(HRTF)", equalizer_sheet::other_page},
                              });
    for (unsigned slider = id::preamp; slider <= id::last_band; ++slider) {
        const int steps = slider == id::preamp ? preamp_steps : band_steps;
        window.add_control(panel, make_panel_slider<equalizer_sheet>(slider, slider - id::preamp, steps, steps / 2));
    }
}

const _region* add_headphone_sheet(skinned_window& window) {
    const _region* panel = window.add_sheet(skin_sheet::headphone, headphone_sheet::place);
    const dib groove = panel->image->copy(headphone_sheet::groove);
    for (const RECT& place : headphone_sheet::groove_places)
        groove.draw_trans(panel->image->get_memdc(), place.left, place.top);
    return panel;
}

void add_headphone_controls(skinned_window& window, const _region* panel) {
    add_common_buttons<headphone_sheet>(window, panel);
    window.add_buttons(panel, {
                                  {id::headphone_off, L"Headphone 적용", headphone_sheet::switch_off},
                                  {id::headphone_on, L"Headphone 적용하지 않음", headphone_sheet::switch_on, hidden},
                                  {id::headphone_reset, L"리셋(Reset)", headphone_sheet::reset},
                                  {id::equalizer_page, L"Equalizer", headphone_sheet::other_page},
                              });
    for (unsigned slider = id::lowpass_frequency; slider <= id::room_size; ++slider)
        window.add_control(
            panel, make_panel_slider<headphone_sheet>(slider, slider - id::lowpass_frequency, headphone_steps, 0));
}
