// The one scheduled broadcast and the one scheduled recording: at the start the window of the kind opens and the
// session starts, at the end it stops, and the kind's event tells the power manager. Kept in memory only, and checked
// on a timer of the UI thread; everything here is UI thread.
#pragma once

#include "contracts/guid.h"

#include <windows.h>

#include <ctime>
#include <string>

// The schedule's own numbering of the kinds.
enum schedule_kind : int { schedule_cast = 0, schedule_record = 1 };

inline constexpr GUID record_schedule_ended_id = make_guid("{A3A8CCB1-C890-4DED-8AEC-DD0339C52A0C}");
inline constexpr GUID cast_schedule_ended_id = make_guid("{C21D45D0-06CC-4D91-9469-B3E4DD11F4A8}");

struct schedule_entry {
    std::time_t start = 0;
    std::time_t end = 0;
    bool play = false;
    bool close = false;
};

// An entry of the same kind that overlaps is changed, one that does not is replaced; one of the other kind that
// overlaps refuses the new one with `message`.
bool add_schedule(int kind, std::time_t start, std::time_t end, bool play, bool close, std::wstring& message);
void remove_schedule(int kind);
bool find_schedule(int kind, schedule_entry& entry);
// Modal.
void open_schedule_dialog(int kind, HWND owner);
