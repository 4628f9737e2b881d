// GUID constants, written the way the registry writes them.
#pragma once

#include <guiddef.h>

#include <cstdint>
#include <string_view>

// Takes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals. Another digit does not compile.
consteval GUID make_guid(const char (&text)[39]) {
    auto hex = [&](int offset, int digits) {
        constexpr std::string_view alphabet = "0123456789ABCDEF";
        std::uint32_t value = 0;
        for (char digit : std::string_view(text + offset, digits)) {
            if (alphabet.find(digit) == alphabet.npos)
                throw "not a hexadecimal digit";
            value = value * 16 + alphabet.find(digit);
        }
        return value;
    };
    GUID guid{hex(1, 8), std::uint16_t(hex(10, 4)), std::uint16_t(hex(15, 4)), {}};
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = std::uint8_t(hex(i < 2 ? 20 + 2 * i : 21 + 2 * i, 2));
    return guid;
}
