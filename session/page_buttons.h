// What the buttons of the pages "Record" and "Cast" open: an encoder's own page, and the page of the capture device.
#pragma once

#include "contracts/writer.h"

#include <windows.h>

#include <string>

// The page that the encoder of that name has for the use, modal over `owner`; nothing when it has none.
void show_encoder_page(HWND owner, const std::wstring& encoder_name, writer_use use);
// The page "Record Device", modal over `owner`.
void show_device_page(HWND owner);
