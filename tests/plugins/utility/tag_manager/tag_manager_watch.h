// How the tag manager's tests and its benchmark drive it: its menu, and a count of the runs it has ended.
#pragma once

#include "contracts/menu_group.h"

#include <atomic>

namespace tag_manager_watch {

// Every event that announces the end of a run adds one.
extern std::atomic<int> runs_done;

// The menu group "Tag Manager"; item 0 opens the window on the selection.
menu_group& menu();

} // namespace tag_manager_watch
