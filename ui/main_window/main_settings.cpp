#include "ui/main_window/main_settings.h"

#include "common/core/text.h"
#include "common/ui/window.h"
#include "ui/app_settings.h"

#include <algorithm>

namespace {

constexpr const wchar_t* speaker_keys[headphone_settings::speaker_count] = {L"left", L"right", L"center",
                                                                            L"sl",   L"sr",    L"lfe"};

bool is_on(const wchar_t* key) {
    return equal_ignoring_case(read_app_setting(key), L"on");
}

int number(const wchar_t* key) {
    return parse_int(read_app_setting(key)).value_or(0);
}

void load_places(main_settings& loaded) {
    const setting_fields window(read_app_setting(L"main_window"));
    loaded.small_mode = !window.is(0, L"main");
    if (!window.is(1, L"0") || !window.is(2, L"0")) {
        loaded.position = POINT{window.coordinate(1), window.coordinate(2)};
        loaded.small_width = std::max(0, window.coordinate(3));
    }
    const setting_fields list(read_app_setting(L"playlist"));
    loaded.playlist_shown = list.is(0, L"on");
    loaded.playlist_rect = rect_at(list.coordinate(1), list.coordinate(2), list.coordinate(3), list.coordinate(4));
}

headphone_settings load_headphone() {
    const config_section section(L"headphone");
    headphone_settings loaded;
    loaded.enabled = section.read_on_off(L"apply");
    for (size_t speaker = 0; speaker < loaded.speakers.size(); ++speaker) {
        const setting_fields place(section.read(speaker_keys[speaker]));
        loaded.speakers[speaker] = {place.coordinate(0), place.coordinate(1)};
    }
    auto read_positive = [&](const wchar_t* key, int& value) {
        if (int stored = section.read_int(key); stored > 0)
            value = stored;
    };
    read_positive(L"lowpass_freq", loaded.lowpass_frequency);
    read_positive(L"lowpass_amplify", loaded.lowpass_amplify);
    read_positive(L"room_size", loaded.room_size);
    return loaded;
}

void save_headphone(const headphone_settings& values) {
    const config_section section(L"headphone");
    section.write_on_off(L"apply", values.enabled);
    for (size_t speaker = 0; speaker < values.speakers.size(); ++speaker)
        section.write(speaker_keys[speaker],
                      format_wide(L"%d,%d", values.speakers[speaker].x, values.speakers[speaker].y));
    section.write_int(L"lowpass_freq", values.lowpass_frequency);
    section.write_int(L"lowpass_amplify", values.lowpass_amplify);
    section.write_int(L"room_size", values.room_size);
}

} // namespace

main_settings main_settings::load() {
    main_settings loaded;
    load_places(loaded);
    loaded.always_on_top = is_on(L"always_on_top");
    loaded.muted = is_on(L"mute");
    loaded.panel_shown = is_on(L"equalizer");
    loaded.headphone_page = is_on(L"headphone");
    loaded.volume = std::clamp(number(L"volume"), 0, full_volume);
    if (int order = number(L"playmode"); order >= 0 && order < play_order_count)
        loaded.order = static_cast<play_order>(order);
    loaded.time_remaining = !equal_ignoring_case(read_app_setting(L"time_remain"), L"no");
    loaded.shell_command = number(L"shell_command");
    loaded.skin_name = read_app_setting(L"skin");
    loaded.headphone = load_headphone();
    return loaded;
}

void main_settings::save() const {
    const config_section app = app_section();
    const POINT corner = position.value_or(POINT{});
    app.write(L"main_window",
              format_wide(L"%s,%d,%d,%d,0", small_mode ? L"mini" : L"main", corner.x, corner.y, small_width));
    app.write_on_off(L"always_on_top", always_on_top);
    app.write_on_off(L"mute", muted);
    app.write_on_off(L"equalizer", panel_shown);
    app.write_on_off(L"headphone", headphone_page);
    app.write_int(L"volume", volume);
    app.write_int(L"playmode", static_cast<int>(order));
    app.write(L"lastsong", last_song);
    app.write(L"time_remain", time_remaining ? L"yes" : L"no");
    app.write_int(L"shell_command", shell_command);
    app.write(L"skin", skin_name);
    save_headphone(headphone);
}

main_settings& main_state() {
    static main_settings state;
    return state;
}
