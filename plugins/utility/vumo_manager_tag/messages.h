// The window messages of the tag manager.
#pragma once

#include <windows.h>

// To the progress dialog, from the thread that edits the files: the run has ended.
inline constexpr UINT msg_run_done = WM_APP + 1;
