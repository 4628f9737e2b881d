// Conversions between the ANSI code page, UTF-8 and UTF-16 that yield a `stringx`. A null text counts as empty.
#pragma once

#include "common/core/stringx.h"
#include "common/export.h"

class VUMO_API utf {
public:
    static stringx ansi_to_utf16(const char* text);
    static stringx utf16_to_ansi(const wchar_t* text);
    static stringx utf8_to_utf16(const char* text);
    static stringx utf16_to_utf8(const wchar_t* text);
    static stringx ansi_to_utf8(const char* text);
    static stringx utf8_to_ansi(const char* text);
};
