// The boxes that tell the user what a save or a job could not do. Once the Windows session ends a box reaches nobody:
// the user is gone, the player's own end closes it at once, and one that waited would hold the process. From then on
// the words are kept in "vumo_notice.txt" beside the settings, or in the user's temporary folder when that disk is
// full, and said, once each, as the player next starts. Safe on any thread.
#pragma once

#include "common/export.h"

#include <windows.h>

#include <string>

// A message box captioned with the product's name, or after `keep_notices_for_next_start` a note for the next start.
VUMO_API void tell_user(HWND owner, const std::wstring& text, UINT style = MB_OK);

// For the host, as the session ends. Never undone.
VUMO_API void keep_notices_for_next_start();

// For the host, as the player starts: shows each text kept at the end of the last session, and forgets them.
VUMO_API void tell_what_the_last_session_kept(HWND owner);
