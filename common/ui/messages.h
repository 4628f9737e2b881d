#pragma once

#include <windows.h>

// The toolkit's window messages.

// They are numbered from here up, in the range that WM_USER begins; every library built on the toolkit knows them by
// these numbers.
inline constexpr UINT toolkit_messages = 0x28D0;

// Posted by a slider to its parent, with its control id and its position.
inline constexpr UINT msg_slider_moving = toolkit_messages + 0x01;
inline constexpr UINT msg_slider_moved = toolkit_messages + 0x02;

// From a `drag_static` (posted) and a `splitter` (sent) to the parent, with the control id.
inline constexpr UINT msg_panel_dropped = toolkit_messages + 0x03;
inline constexpr UINT msg_splitter_moved = toolkit_messages + 0x04;

// Sent by an options page to its parent when the left button goes down on the page's background.
inline constexpr UINT msg_page_pressed = toolkit_messages + 0x05;

// Posted by a modeless framed dialog to itself when it has closed: it is destroyed when the message comes round.
inline constexpr UINT msg_destroy_dialog = toolkit_messages + 0x06;

// Sent by a skin to its window and its owner after the user resized it, with the new width and height.
inline constexpr UINT msg_skin_resized = toolkit_messages + 0x4C;

// A WM_NOTIFY that a dialog hands back to the control it came from; the answer is the notification's result. Every
// library that uses the toolkit knows it by the number of msg_skin_resized. The two never meet: this one goes only to a
// list, that one only to a skinned window and its owner, and a list is neither.
inline constexpr UINT msg_reflected_notify = msg_skin_resized;

// A WM_CTLCOLOR… that a dialog hands on to the control concerned; the answer is the control's brush, or 0.
inline constexpr UINT msg_skin_ctlcolor = toolkit_messages + 0x4D;
