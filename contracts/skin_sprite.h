// Where a skinned button or a slider's thumb stands in its window, and where its looks lie in the skin's sheet.
// Rectangles are in the coordinates of the window's design and of the sheet; an all-zero one is absent.
#pragma once

#include <windows.h>

struct skin_sprite {
    RECT place{};
    RECT normal{};
    RECT over{};
    RECT pressed{};
    RECT disabled{};
};
