// The dialog "녹음 믹서 선택", in which the user ticks the record mixer's line that the sound-card method records.
// UI thread.
#pragma once

#include "session/session_control.h"

#include <windows.h>

// Modal. On OK the line is stored as the kind's record line ("record_mixer" or "cast_mixer"), chosen on the mixer
// and given the kind's record-line volume.
void open_record_mixer_dialog(HWND owner, session_kind kind);
