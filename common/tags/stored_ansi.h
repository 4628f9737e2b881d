// ANSI text as other programs leave it in tags.
#pragma once

#include "common/core/text.h"

#include <windows.h>

// Ends at the first zero byte. Half a double-byte character, left where a text was cut to fit, is dropped.
inline std::wstring from_stored_ansi(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::size_t at = 0;
    while (at < bytes.size())
        at += IsDBCSLeadByte(bytes[at]) ? 2 : 1;
    if (at > bytes.size())
        bytes.remove_suffix(1);
    return from_ansi(bytes);
}
