// The window messages of the archive library.
#pragma once

#include <windows.h>

// To the hidden window on the UI thread: a job from another thread is waiting.
inline constexpr UINT msg_run_job = WM_APP;
