// The dialogs that the convert window opens modally: the conversion's effect chain, the silence settings, and the
// progress of a run. UI thread only.
#pragma once

#include "tools/convert/convert_run.h"

#include <windows.h>

void show_dsp_chain_dialog(HWND owner);
// True when the settings were changed.
bool show_silence_dialog(HWND owner);
// Runs the conversion on a thread of its own while its progress shows, and tells which jobs failed.
void run_with_progress(HWND owner, convert_settings settings);
