// The window messages of the player's own windows, posted to them from other threads and other windows.
#pragma once

#include <windows.h>

// To the main window, from its sessions and streams: a report is waiting.
inline constexpr UINT msg_session_ended = WM_USER + 900;
inline constexpr UINT msg_time_info = WM_USER + 901;
inline constexpr UINT msg_visual_data = WM_USER + 902;
inline constexpr UINT msg_format_info = WM_USER + 904;
// With the `buffering_state` and the percentage.
inline constexpr UINT msg_buffering = WM_USER + 905;
inline constexpr UINT msg_play_error = WM_USER + 906;
inline constexpr UINT msg_track_started = WM_USER + 912;
inline constexpr UINT msg_stream_title = WM_USER + 913;
inline constexpr UINT msg_tag_changed = WM_USER + 914;

// To the main window when the tray icons may be out of date.
inline constexpr UINT msg_tray_outdated = WM_USER + 915;

// The tray's messages are numbered from here up.
inline constexpr UINT tray_messages = 0x2920;
// To the tray's hidden window, from the notification area.
inline constexpr UINT msg_tray_notify = tray_messages;
// To the main window by the tray: WPARAM is 1 when the window went into the tray, and 0 when it came back.
inline constexpr UINT msg_tray_visibility = tray_messages + 1;

// To a playlist view's owner when its rows have changed.
inline constexpr UINT msg_rows_changed = WM_APP + 1;
// A playlist view posts this to itself, to take drops once the windows of the start are shown.
inline constexpr UINT msg_accept_drops = WM_APP + 2;
