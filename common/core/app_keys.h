// The section "app" of the settings file, and the keys of it that more than one file reads or writes: the host, the
// shared dialogs and the windows all name them from here. A key that one file alone keeps stands in that file, in its
// settings rows where it has them; the read defaults of the window library's keys stand in `read_app_setting`.
#pragma once

#include "common/core/config_section.h"

inline config_section app_section() {
    return config_section(L"app");
}

namespace app_keys {

inline constexpr wchar_t auto_start[] = L"auto_start"; // 1: play the active playlist at start
inline constexpr wchar_t shell[] = L"shell";           // 1: files opened from the shell are appended
inline constexpr wchar_t tray[] = L"tray";             // 1: the tray icon stands for the taskbar button
inline constexpr wchar_t home_page[] = L"home_page";
inline constexpr wchar_t playlist[] = L"playlist";       // the playlist window's place: "on,left,top,right,bottom"
inline constexpr wchar_t options_place[] = L"config";    // the options dialog's place
inline constexpr wchar_t mini_player[] = L"mini_player"; // the mini player's state and place
inline constexpr wchar_t mini_volume[] = L"mini_volume"; // 0 to 1000
inline constexpr wchar_t playlist_display[] = L"playlist_display"; // "0": icons before the rows, else their numbers
inline constexpr wchar_t playlist_font[] = L"playlist_font";
inline constexpr wchar_t playlist_fontsize[] = L"playlist_fontsize";

} // namespace app_keys
