// The level meters of the record and cast windows, of which one at most is open: the main player's played blocks and
// the captured sound reach the open window as posted messages. The window reads the music block under its lock.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "session/messages.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

// The window that hears the meters' messages; null while none is open.
inline std::atomic<HWND> meter_window = nullptr;

struct music_block {
    std::mutex lock;
    audio_format format;
    std::vector<std::byte> bytes;
};
inline music_block last_music;

// The largest sample of a block on the 16-bit scale.
double peak_of(const audio_format& format, const std::vector<std::byte>& bytes);

struct level_reading {
    int decibels; // -100 for "-inf"
    bool silent;
    int bar; // 0 to 100
};
// -35 dB and below show an empty bar, 0 dB a full one.
level_reading read_level(double peak);
