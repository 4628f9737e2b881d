// The one question that a window asks before it lets go of edits that were not saved: whether to save them first,
// throw them away, or go on editing. UI thread only.
#pragma once

#include <windows.h>

#include "common/export.h"

enum class unsaved_edits_answer { save, discard, keep_editing };

// `what` names where the edits would be saved, as in "큐시트에 저장하지 않은 편집이 있습니다".
VUMO_API unsaved_edits_answer ask_about_unsaved_edits(HWND owner, const wchar_t* what);
