// The action sets of the record and cast windows, one of each in the library.
#pragma once

#include "contracts/action_set.h"

action_set& record_actions();
action_set& cast_actions();
