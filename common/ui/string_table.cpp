#include "common/ui/string_table.h"

std::wstring load_string(HINSTANCE module, UINT id) {
    // With no buffer length, the call points into the resource itself, so a text of any length comes whole.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text ? std::wstring(text, length) : std::wstring();
}
