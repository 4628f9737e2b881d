// A filter's own property pages, in the system's frame. UI thread only.
#pragma once

#include <windows.h>

#include <strmif.h>

// Modal. Does nothing for a filter without pages.
void show_property_frame(IBaseFilter& filter, HWND owner);
