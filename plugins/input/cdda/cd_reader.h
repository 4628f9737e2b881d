// The CD reader: finds the CD drives, keeps one of them active, reads its table of contents and CD-Text, and reads
// ranges of audio sectors from it, correcting jitter by comparing overlapping reads. Its users hold the reader lock
// (disc_registry.h) around every call.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "plugins/input/cdda/mmc_device.h"

struct drive_params {
    int letter_index = 0; // 0 is A:
    bool jitter_correction = false;
    int sectors_per_read = 26;
    // With jitter correction each read goes this far back over the last one, so that the two can be lined up.
    int overlap_sectors = 3;
    // How far a drive may land beside the sector asked for, in either direction.
    int max_jitter_bytes = 2 * mmc_device::sector_bytes;
    int read_attempts = 4;
};

struct toc_entry {
    std::int32_t start = 0;
    std::uint8_t control = 0;
    std::uint8_t track = 0;
};

// The letters of the CD drives, C: to Z:, whether or not they hold a disc.
std::vector<wchar_t> cd_drive_letters();

class cd_reader {
public:
    enum chunk_result { chunk_ok = 0, chunk_error = 1, chunk_exhausted = 4 };
    static constexpr int windows_transport = 1;

    static cd_reader& instance();

    // 0 when at least one CD drive was found; the first is then active.
    int init(int transport, const wchar_t* settings_file);
    void deinit();
    int drive_count() const { return int(drives_.size()); }
    int get_active_drive() const { return drives_.empty() ? 1 : active_; }
    void set_active_drive(int index);
    drive_params get_drive_params() const;
    void set_drive_params(const drive_params& params);

    int read_toc();
    int toc_track_count() const { return int(toc_.size()) - 1; }
    toc_entry get_toc_entry(int index) const;
    int read_cd_text(std::uint8_t* buffer, int size, int* bytes_read);

    int open_ripper(int* chunk_bytes, std::int32_t first_sector, std::int32_t last_sector);
    int read_chunk(std::uint8_t* buffer, int* bytes, const bool& abort);
    void close_ripper();

private:
    struct drive {
        std::unique_ptr<mmc_device> device;
        drive_params params;
    };
    struct ripping {
        int drive = 0;
        std::int32_t first = 0;
        std::int32_t last = -1;
        std::int64_t produced = 0;      // bytes from the first sector on
        std::vector<std::uint8_t> tail; // the last bytes handed out, which the next read must line up with
        std::vector<std::uint8_t> scratch;
    };

    drive* active_drive();
    drive* ripping_drive() { return &drives_[rip_->drive]; }
    int read_plain(std::uint8_t* buffer, int* bytes);
    int read_overlapped(std::uint8_t* buffer, int* bytes, const bool& abort);
    bool read_sectors(std::int32_t first, int count, std::uint8_t* data);
    void keep_tail(const std::uint8_t* data, int bytes);

    std::vector<drive> drives_;
    int active_ = 0;
    std::vector<toc_entry> toc_;
    std::unique_ptr<ripping> rip_;
};
