// The two pages of the panel below the main window. A page's sheet is added before the window is composed, and its
// controls afterwards.
#pragma once

#include "skin/skinned_window.h"

const _region* add_equalizer_sheet(skinned_window& window);
void add_equalizer_controls(skinned_window& window, const _region* panel);

const _region* add_headphone_sheet(skinned_window& window);
void add_headphone_controls(skinned_window& window, const _region* panel);
