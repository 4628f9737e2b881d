// The window messages of the recording and broadcasting library, and those that it exchanges with the internal
// server, a program of its own.
#pragma once

#include <windows.h>

// To the internal server's hidden window, from the library in the broadcasting process: whether it serves, that it
// should end, and how many listeners it has.
inline constexpr wchar_t cast_server_window_name[] = L"VuMo Cast Server";
inline constexpr UINT msg_server_alive = WM_USER + 51;
inline constexpr UINT msg_server_quit = WM_USER + 52;
inline constexpr UINT msg_server_listeners = WM_USER + 53;

// To the wave capture's own thread, from the session.
inline constexpr UINT msg_capture_start = WM_USER + 1;
inline constexpr UINT msg_capture_stop = WM_USER + 2;
inline constexpr UINT msg_capture_pause = WM_USER + 3;
inline constexpr UINT msg_capture_quit = WM_USER + 4;

// To the open record or cast window, from the meters: a block of music, the music's end, a peak of the captured sound,
// the capture's end.
enum level_message : UINT {
    music_data_message = WM_USER + 1000,
    music_stopped_message,
    voice_peak_message,
    capture_stopped_message
};

// To the cast window, from the thread that logs in: the login has ended.
inline constexpr UINT msg_cast_started = WM_USER + 60;

// To the effect window, posted so that the list view has changed the tick before the ticks are read.
inline constexpr UINT msg_apply_checks = WM_USER + 100;
