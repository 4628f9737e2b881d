// The names under which Windows Media attributes are shown. Some of them are those of the standard fields.
#pragma once

#include <string>
#include <vector>

// The attribute's own name where it has no other.
std::wstring display_name_of(std::wstring_view attribute);
// Never empty, in the order of the table.
std::vector<std::wstring> attributes_shown_as(std::wstring_view display_name);
// The attribute that a field gets in a file that has none of those above.
std::wstring attribute_to_add(std::wstring_view display_name);
