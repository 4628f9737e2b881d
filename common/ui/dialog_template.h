// Dialog templates whose font, and so whose dialog units, come out as at 96 dots per inch, whatever the screen's
// setting: the skins around their controls are pixel images and do not grow.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <vector>

// The point size that gives at most the pixel height of `points` at `utility::text_pixels_per_inch`, on a screen of
// `screen_pixels_per_inch`; at least 1.
int points_for_screen(int points, int screen_pixels_per_inch);

// A copy of the template with its font's point size changed by `points_for_screen`. Empty when the template has no font
// or is too short to hold what its header says, and also when nothing would change.
std::vector<std::byte> template_for_screen(std::span<const std::byte> bytes, int screen_pixels_per_inch);

// The template `id` of `module` as `template_for_screen` gives it for this screen; empty to use the resource itself.
std::vector<std::byte> template_for_screen(HINSTANCE module, unsigned id);
