// The update of the library from its watched folders: a worker thread rebuilds the store while a small modal window
// waits for it, on the options page and at exit. Start and wait on the UI thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class library_store;

// False, and nothing started, while an update runs.
bool start_library_update(library_store& store, std::vector<std::wstring> folders);
// Shows "업데이트 중입니다..." over `owner` (or alone, centred on the screen) until the running update has ended.
// Returns at once when none runs.
void wait_for_library_update(HWND owner);
