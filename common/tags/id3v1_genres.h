// The genres that ID3 tags name by number.
#pragma once

#include <string_view>

#include "common/export.h"

// Empty for a number that is not in the list.
VUMO_API std::string_view genre_name(int index);
// Without regard to case; -1 for a name that is not in the list.
int genre_index(std::string_view name);
