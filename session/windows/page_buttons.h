// What the pages "Record" and "Cast" share: their list of encoders, and what their buttons open, an encoder's own page
// and the page of the capture device.
#pragma once

#include "common/ui/form.h"
#include "contracts/writer.h"

#include <windows.h>

#include <optional>
#include <string>

// The page that the encoder of that name has for the use, modal over `owner`; nothing when it has none.
void show_encoder_page(HWND owner, const std::wstring& encoder_name, writer_use use);
// The page "Record Device", modal over `owner`.
void show_device_page(HWND owner);

// Fills the list with the encoders (only those that can broadcast, when asked) and chooses the one of that library;
// without it, the choice stays.
void fill_encoder_list(form& page, int list, const std::wstring& chosen_library, bool broadcast_only);
// The library of the encoder that the list shows chosen, or nothing when none of that name can be made.
std::optional<std::wstring> chosen_encoder_library(const form& page, int list);
