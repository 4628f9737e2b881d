// The window messages that the track library's windows are posted from their worker threads.
#pragma once

#include <windows.h>

// To the silence search's progress dialog: a bar's percentage, a file's caption, the end of the search.
inline constexpr UINT msg_silence_progress = WM_APP + 1;
inline constexpr UINT msg_silence_caption = WM_APP + 2;
inline constexpr UINT msg_silence_done = WM_APP + 3;

// To the extraction's progress dialog: the job that began, the end of the extraction.
inline constexpr UINT msg_extract_job = WM_APP + 1;
inline constexpr UINT msg_extract_done = WM_APP + 2;

// To the track editor, from its preview player.
inline constexpr UINT msg_preview_started = WM_APP + 20;
inline constexpr UINT msg_preview_ended = WM_USER + 1111;
