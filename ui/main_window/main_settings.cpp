#include "ui/main_window/main_settings.h"

#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "ui/app_settings.h"

#include <algorithm>

namespace {

using app_row = setting_row<main_settings>;
using headphone_row = setting_row<headphone_settings>;
using M = main_settings;
using H = headphone_settings;

// Remaining instead of elapsed time, unless the file says no.
constexpr flag_words yes_unless_no{L"yes", L"no", true};
constexpr headphone_settings fresh_headphone;

// The player comes with one skin, and no other can be installed: a name that the file holds for another is not carried
// through.
constexpr const wchar_t* installed_skin = L"기본";

// "main" or "mini", then the left, top and small-mode width; both corners 0 stand for the template's place.
constexpr flag_words small_mode_words{L"mini", L"main", true};

void read_window_place(std::wstring_view text, main_settings& values) {
    const std::vector<std::wstring_view> fields = split(text, L',');
    const auto field = [&](size_t index) { return index < fields.size() ? fields[index] : std::wstring_view(); };
    values.small_mode = small_mode_words.read(field(0));
    if (field(1) != L"0" || field(2) != L"0") {
        const window_place place = place_in_fields(text, 1);
        values.position = POINT{place.x, place.y};
        values.small_width = std::max(0, place.width);
    }
}

// The small-mode width stands in the place's width, and its height is always 0.
std::wstring window_place_text(const main_settings& values) {
    const POINT corner = values.position.value_or(POINT{});
    return format_wide(L"%s,%s", values.small_mode ? small_mode_words.yes : small_mode_words.no,
                       place_fields_text({corner.x, corner.y, values.small_width, 0}).c_str());
}

// A number out of range, or no number, plays the list through.
void read_play_order(std::wstring_view text, main_settings& values) {
    if (int order = parse_int(text).value_or(0); order >= 0 && order < play_order_count)
        values.order = static_cast<play_order>(order);
}

std::wstring play_order_text(const main_settings& values) {
    return std::to_wstring(static_cast<int>(values.order));
}

// A speaker's place as "x,y"; none stored reads as 0,0.
template <headphone_settings::speaker speaker>
void read_speaker(std::wstring_view text, headphone_settings& values) {
    const window_place place = place_in_fields(text, 0);
    values.speakers[speaker] = {place.x, place.y};
}

template <headphone_settings::speaker speaker>
std::wstring speaker_text(const headphone_settings& values) {
    return corner_text({values.speakers[speaker].x, values.speakers[speaker].y});
}

template <headphone_settings::speaker speaker>
constexpr headphone_row speaker_row(const wchar_t* key) {
    return headphone_row::composed(key, L"", read_speaker<speaker>, speaker_text<speaker>);
}

// The playlist window keeps its own place (`playlist_place`).
constexpr app_row app_rows[] = {
    app_row::composed(L"main_window", L"main,0,0,0,0", read_window_place, window_place_text),
    app_row::at<&M::always_on_top>(L"always_on_top", false).in_words(on_off),
    app_row::at<&M::muted>(L"mute", false).in_words(on_off),
    app_row::at<&M::panel_shown>(L"equalizer", true).in_words(on_off),
    app_row::at<&M::headphone_page>(L"headphone", false).in_words(on_off),
    app_row::at<&M::volume>(L"volume", full_volume),
    app_row::composed(L"playmode", L"", read_play_order, play_order_text),
    app_row::at<&M::last_song>(L"lastsong").only_written(),
    app_row::at<&M::time_remaining>(L"time_remain", false).in_words(yes_unless_no),
    app_row::at<&M::shell_command>(L"shell_command", 0),
    app_row::at<&M::skin_name>(L"skin", installed_skin),
};

constexpr headphone_row headphone_rows[] = {
    headphone_row::at<&H::enabled>(L"apply", false).in_words(on_off),
    speaker_row<H::left>(L"left"),
    speaker_row<H::right>(L"right"),
    speaker_row<H::center>(L"center"),
    speaker_row<H::surround_left>(L"sl"),
    speaker_row<H::surround_right>(L"sr"),
    speaker_row<H::woofer>(L"lfe"),
    headphone_row::at<&H::lowpass_frequency>(L"lowpass_freq", fresh_headphone.lowpass_frequency).at_least(1),
    headphone_row::at<&H::lowpass_amplify>(L"lowpass_amplify", fresh_headphone.lowpass_amplify).at_least(1),
    headphone_row::at<&H::room_size>(L"room_size", fresh_headphone.room_size).at_least(1),
};

config_section headphone_section() {
    return config_section(L"headphone");
}

} // namespace

main_settings main_settings::load() {
    main_settings loaded;
    load_settings(app_section(), app_rows, loaded);
    loaded.volume = std::clamp(loaded.volume, 0, full_volume);
    loaded.skin_name = installed_skin;
    const playlist_place list = playlist_place::load();
    loaded.playlist_shown = list.shown;
    loaded.playlist_rect = list.frame;
    load_settings(headphone_section(), headphone_rows, loaded.headphone);
    return loaded;
}

void main_settings::save() const {
    const config_write_burst burst;
    save_settings(app_section(), app_rows, *this);
    save_settings(headphone_section(), headphone_rows, headphone);
}

main_settings& main_state() {
    static main_settings state;
    return state;
}
