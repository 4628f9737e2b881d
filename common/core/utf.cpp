#include "common/core/utf.h"

#include "common/core/text.h"

stringx utf::ansi_to_utf16(const char* text) {
    return from_ansi(text ? text : "");
}

stringx utf::utf16_to_ansi(const wchar_t* text) {
    return to_ansi(or_empty(text));
}

stringx utf::utf8_to_utf16(const char* text) {
    return from_utf8(text ? text : "");
}

stringx utf::utf16_to_utf8(const wchar_t* text) {
    return to_utf8(or_empty(text));
}

stringx utf::ansi_to_utf8(const char* text) {
    return utf16_to_utf8(ansi_to_utf16(text).wvalue());
}

stringx utf::utf8_to_ansi(const char* text) {
    return utf16_to_ansi(utf8_to_utf16(text).wvalue());
}
