/*
 * Edits the band values with a row or two of faders and passes each change to the shared band
 * state, where the filters pick it up. `values_` is the page's own copy, and its size is the
 * current band count plus one; preset files, visible faders and storage keys all follow from that.
 * Sliders hold whole decibels only, while `values_` may hold fractions from a preset. Values reach
 * the settings on apply, on reset, or when the band count is switched.
 */
#include "plugins/dsp/equalizer2/equalizer2_page.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "plugins/dsp/equalizer2/band_state.h"
#include "plugins/dsp/equalizer2/resource.h"

#include <algorithm>

namespace {

constexpr struct {
    int id;
    int count;
} count_buttons[] = {{IDC_25_BANDS, 25}, {IDC_31_BANDS, 31}, {IDC_61_BANDS, 61}};

constexpr int longest_name = 1023;
constexpr int faders_per_row = 31;
constexpr int gap_below_notes = 8;
constexpr SIZE slider_size{10, 80};
constexpr SIZE label_size{40, 15};

// 31 faders fill a row, so the preamplifier and 61 bands take exactly two. With a top of 100,
// number 32 is second in the second row: left 15 + 26 = 41, top 100 + 130 = 230.
RECT slider_place(int number, int top) {
    return rect_at(15 + 26 * (number % faders_per_row), top + 130 * (number / faders_per_row), slider_size.cx,
                   slider_size.cy);
}

// Centred under the slider. A label is 40 wide and a slider 10, so it starts 15 to the left: a
// slider at 41 has its label from 26 to 66.
RECT label_place(const RECT& slider) {
    return rect_at(slider.left + (slider_size.cx - label_size.cx) / 2, slider.bottom + 5, label_size.cx, label_size.cy);
}

// The decibels at a slider's top end, which is its position 0.
int reach_of(int number) {
    return number == 0 ? slider_reach.preamp : slider_reach.band;
}

// Created without WS_VISIBLE; `load_band_count` shows those that the band count needs. For a child
// window the menu argument carries the control's id.
HWND create_static(HWND parent, int id, DWORD style, const RECT& place) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | style, place.left, place.top, width_of(place),
                           height_of(place), parent, reinterpret_cast<HMENU>(INT_PTR(id)), this_library(), nullptr);
}

} // namespace

equalizer2_page& equalizer2_page::instance() {
    static equalizer2_page page;
    return page;
}

equalizer2_page::equalizer2_page() : options_page(IDD_EQUALIZER2, L"Equalizer 2", L"Dsp") {}

LRESULT equalizer2_page::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // Not `on_slider`: a thumb that is only pressed and released keeps the fraction that a preset gave it.
    if (message != msg_slider_moving)
        return options_page::dialog_proc(message, wparam, lparam);
    // The message brings the slider's control id and its new position; the id's distance from the
    // first one is the index into `values_` and `faders_`.
    move_fader(int(wparam) - IDC_FIRST_SLIDER, int(lparam));
    return TRUE;
}

void equalizer2_page::on_create() {
    SendMessageW(item(IDC_PRESET), CB_LIMITTEXT, longest_name, 0);
    // All 62 are made once, and a change of band count only shows or hides them. They must exist
    // before the stored values are loaded, which sets their positions.
    for (int number = 0; number <= most_bands; ++number)
        create_fader(number);
    load_band_count(stored_band_count());
}

void equalizer2_page::on_command(int id, int code) {
    if (id == IDC_PRESET && code == CBN_SELCHANGE)
        load_preset();
    else if (id == IDC_SAVE)
        save_preset();
    else if (id == IDC_DELETE)
        delete_preset();
    for (const auto& button : count_buttons)
        if (id == button.id)
            switch_band_count(button.count);
}

void equalizer2_page::on_apply() {
    store_band_values(values_);
    store_band_count(band_count_of(values_));
}

void equalizer2_page::on_reset() {
    // As many values as before, all at 0 dB, so the band count stays.
    use_values(band_values(values_.size()));
    on_apply();
}

void equalizer2_page::create_fader(int number) {
    // The notes are measured in dialog units, and so reach further down under a taller font.
    const RECT place = slider_place(number, child_rect_of(item(IDC_NOTES_GROUP)).bottom + gap_below_notes);
    const resource_scope resources;
    bitmap_sliderx& slider = faders_[number].slider;
    slider.set_vertical(true);
    slider.init(create_static(hwnd, IDC_FIRST_SLIDER + number, SS_NOTIFY, place));
    slider.set_channel(slider_size.cy, IDB_SLIDER_CHANNEL, IDB_SLIDER_FILL, back_color, nullptr);
    slider.set_thumb(IDB_SLIDER_THUMB);
    // Position 0 is the top, so positions run against the decibels: a band has 0 to 40 for +20 to
    // -20 dB, with 0 dB at 20, and the preamplifier 0 to 24.
    slider.set_range(0, 2 * reach_of(number));

    // Neighbouring labels overlap, so each leaves its background to the page.
    faders_[number].label.init(create_static(hwnd, IDC_FIRST_LABEL + number, SS_CENTER, label_place(place)),
                               L"Microsoft Sans Serif", 7, false, text_color, true, back_color);
}

// Measures the texts, so they have to be set first. One crowded pair is enough to lower all odd
// labels.
void equalizer2_page::place_labels(int count) {
    constexpr int least_gap = 4, drop = label_size.cy - 4;
    std::vector<int> widths;
    for (int number = 0; number <= count; ++number) {
        const HWND label = item(IDC_FIRST_LABEL + number);
        const std::wstring shown = text(IDC_FIRST_LABEL + number);
        const HDC dc = GetDC(label);
        // A fresh device context has the system font, which would give wrong widths. The old font
        // goes back before the context is released.
        const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &size);
        SelectObject(dc, old_font);
        ReleaseDC(label, dc);
        widths.push_back(size.cx);
    }
    const int pitch = slider_place(1, 0).left - slider_place(0, 0).left;
    bool crowded = false;
    // Centred texts reach half their width towards each other. With a pitch of 26, widths of 22
    // and 22 just fit (22 + 4 = 26), while 20 and 26 do not (23 + 4 = 27). The first label of a
    // row has no neighbour on its left.
    for (int number = 1; number <= count; ++number)
        crowded |= number % faders_per_row != 0 && (widths[number - 1] + widths[number]) / 2 + least_gap > pitch;
    const int top = child_rect_of(item(IDC_NOTES_GROUP)).bottom + gap_below_notes;
    // Every label is placed anew, so those lowered for an earlier band count come back up when
    // there is room.
    for (int number = 0; number <= count; ++number) {
        const RECT place = label_place(slider_place(number, top));
        SetWindowPos(item(IDC_FIRST_LABEL + number), nullptr, place.left,
                     place.top + (crowded && number % 2 == 1 ? drop : 0), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void equalizer2_page::move_fader(int number, int position) {
    // Faders beyond the band count exist but have no value: with 25 bands the last valid number is
    // 25.
    if (number < 0 || number >= std::ssize(values_))
        return;
    // A band at position 5 gets 20 - 5 = 15 dB, at position 30 it gets -10 dB.
    values_[number] = reach_of(number) - position;
    set_current_band_values(values_);
    update_tooltip(number);
}

void equalizer2_page::update_tooltip(int number) {
    bitmap_sliderx& slider = faders_[number].slider;
    slider.set_tooltip_text(format_wide(L"%d db", reach_of(number) - slider.get_pos()).c_str());
}

void equalizer2_page::load_band_count(int count) {
    // Comes first, because `presets` chooses its file by the size of `values_`.
    use_values(stored_band_values(count));
    for (const auto& button : count_buttons)
        set_checked(button.id, button.count == count);
    set_choices(IDC_PRESET, presets().names());

    const std::vector<labelled_band> bands = bands_of(count);
    for (int number = 0; number <= most_bands; ++number) {
        // Band labels are shifted by one, as number 0 is the preamplifier. Labels past the count
        // are hidden and keep their old text.
        if (number <= count)
            set_text(IDC_FIRST_LABEL + number, number == 0 ? L"preamp" : bands[number - 1].label);
        show(IDC_FIRST_SLIDER + number, number <= count);
        show(IDC_FIRST_LABEL + number, number <= count);
    }
    place_labels(count);
    // The labels have no background of their own, so the page must be erased where they stood.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void equalizer2_page::switch_band_count(int count) {
    if (count == band_count_of(values_))
        return;
    // Keeps the sliders' settings for the old count, so that switching back restores them. The
    // choice of count itself is stored only by `on_apply`.
    store_band_values(values_);
    load_band_count(count);
}

void equalizer2_page::use_values(const band_values& values) {
    values_ = values;
    set_current_band_values(values_);
    for (int number = 0; number < std::ssize(values_); ++number) {
        const double reach = reach_of(number);
        // Only the slider is clamped and cut to a whole position; `values_` keeps the exact
        // number. A band at 3.6 dB goes to int(16.4) = 16, and the tooltip says 4 db.
        faders_[number].slider.set_pos(int(reach - std::clamp(values_[number], -reach, reach)));
        update_tooltip(number);
    }
}

preset_file equalizer2_page::presets() const {
    // Each band count has a file of its own, since its presets differ in length: 31 bands use
    // vumo_dsp_equalizer31.xml with 32 values.
    return {join_path(program_folder(), format_wide(L"vumo_dsp_equalizer%d.xml", band_count_of(values_))),
            values_.size()};
}

void equalizer2_page::load_preset() {
    // Taken from the list and not from the edit field, which still has the previous text while
    // CBN_SELCHANGE is handled.
    if (const auto values = presets().load(selected_text(IDC_PRESET)))
        use_values(*values);
}

void equalizer2_page::save_preset() {
    const std::wstring name = text(IDC_PRESET);
    if (name.empty())
        complain(L"프리셋 이름을 입력하세요");
    else if (presets().contains(name))
        complain(L"프리셋 이름이 이미 존재합니다");
    else if (presets().add(name, values_))
        add_choice(IDC_PRESET, name);
    else
        complain(preset_write_failure);
}

void equalizer2_page::delete_preset() {
    const std::wstring name = text(IDC_PRESET);
    if (name.empty())
        complain(L"삭제할 프리셋 이름을 선택하세요");
    else if (!presets().remove(name))
        complain(preset_write_failure);
    else if (select_text(IDC_PRESET, name))
        remove_choice(IDC_PRESET, selection(IDC_PRESET));
}

void equalizer2_page::complain(const wchar_t* text) const {
    MessageBoxW(owner_window(), text, product_name, MB_OK);
}
