#pragma once

#include <windows.h>

// The toolkit's window messages.

// Posted by a slider to its parent, with its control id and its position.
inline constexpr UINT msg_slider_moving = 0x28D1;
inline constexpr UINT msg_slider_moved = 0x28D2;

// From a `drag_static` (posted) and a `splitter` (sent) to the parent, with the control id.
inline constexpr UINT msg_panel_dropped = 0x28D3;
inline constexpr UINT msg_splitter_moved = 0x28D4;

// Sent by an options page to its parent when the left button goes down on the page's background.
inline constexpr UINT msg_page_pressed = 0x28D5;

// Posted by a modeless framed dialog to itself when it has closed: it is destroyed when the message comes round.
inline constexpr UINT msg_destroy_dialog = 0x28D6;

// Sent by a skin to its window and its owner after the user resized it, with the new width and height.
inline constexpr UINT msg_skin_resized = 0x291C;

// A WM_NOTIFY that a dialog hands back to the control it came from; the answer is the notification's result. Every
// library that uses the toolkit knows it by the number of msg_skin_resized. The two never meet: this one goes only to a
// list, that one only to a skinned window and its owner, and a list is neither.
inline constexpr UINT msg_reflected_notify = 0x291C;

// A WM_CTLCOLOR… that a dialog hands on to the control concerned; the answer is the control's brush, or 0.
inline constexpr UINT msg_skin_ctlcolor = 0x291D;
