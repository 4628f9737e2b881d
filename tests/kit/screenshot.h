// What is really on the display. Each picture is kept as build/<preset>/screenshots/NAME.png, to be looked at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kit {

struct picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF at(int x, int y) const { return pixels.at(y * width + x); }
    size_t count_of(COLORREF colour) const;
    size_t distinct_colours() const;
    bool operator==(const picture&) const = default;
};

// A window's rectangle, with whatever covers it; or without a window the whole screen.
picture screenshot(std::wstring_view name, HWND window = nullptr);

} // namespace kit
