// One CD drive, reached with MMC commands through the system's SCSI pass-through. Every command to a drive goes
// through `send`, which is the one place that talks to the device. Used under the reader lock only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "common/core/handles.h"

class mmc_device {
public:
    static constexpr int sector_bytes = 2352;

    // `letter` is 'A' to 'Z'. A drive that cannot be opened answers every command with failure.
    explicit mmc_device(wchar_t letter);

    wchar_t letter() const { return letter_; }
    // READ TOC in logical block addresses from track 1 (format 0) or the raw CD-Text packs (format 5). The reply's
    // length as the drive gives it, or -1.
    int read_toc(int format, std::span<std::uint8_t> reply);
    // READ CD of CD-DA sectors, user data only: `count` × 2352 bytes.
    bool read_audio(std::int32_t first_sector, int count, std::uint8_t* data);

private:
    bool send(std::span<const std::uint8_t> command, std::span<std::uint8_t> data);
    bool open();

    wchar_t letter_;
    unique_handle device_;
};
