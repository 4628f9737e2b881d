// The texts of the file information dialog and the about box. Lines end in CR LF, as edit controls need.
#pragma once

#include <string>
#include <string_view>

#include "contracts/audio_format.h"
#include "contracts/info_list.h"

// Leaves out the first row, which is the file's path.
std::wstring describe_file(const info_list& info, const format_info& format);
std::wstring describe_stream(const info_list& info);

std::wstring with_crlf(std::wstring_view text);
