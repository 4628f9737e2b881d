// The one question that a window asks before it lets go of edits that were not saved: whether to save them first,
// throw them away, or go on editing. UI thread only.
#pragma once

#include <windows.h>

#include <functional>

#include "common/export.h"

// Asks, and is true when the edits may go: `save` saved them, or the user let them go. `what` names where the edits
// would be saved, as in "큐시트에 저장하지 않은 편집이 있습니다". A failed save says why itself.
VUMO_API bool may_let_go_of_edits(HWND owner, const wchar_t* what, const std::function<bool()>& save);
