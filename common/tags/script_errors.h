// For the tools that use a user's title format for tags, names and files: an error in the format must reach none of
// them.
#pragma once

#include "common/export.h"

#include <string>
#include <string_view>

// Whether the text that `core::title_format` gave holds the message of an error in its format.
VUMO_API bool holds_script_error(std::wstring_view formatted);

// What `format` gives for a sample track whose fields are all filled: a format is tried on it before it is kept.
VUMO_API std::wstring format_sample_track(const std::wstring& format);
