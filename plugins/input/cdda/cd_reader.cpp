#include "plugins/input/cdda/cd_reader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int toc_reply_bytes = 2048;
constexpr int toc_header_bytes = 4;
constexpr int toc_descriptor_bytes = 8;
constexpr std::uint8_t lead_out_track = 0xAA;
// The stretch of handed-out audio that a later read is searched for: long enough to be unique in music.
constexpr int tail_bytes = 1024;
constexpr int frame_bytes = 4;

} // namespace

// Asking a letter for its type is a round trip to the system's mount manager, so only the letters in use are asked.
std::vector<wchar_t> cd_drive_letters() {
    std::vector<wchar_t> letters;
    const DWORD present = GetLogicalDrives();
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if ((present & (1u << (letter - L'A'))) && GetDriveTypeW(root) == DRIVE_CDROM)
            letters.push_back(letter);
    }
    return letters;
}

cd_reader& cd_reader::instance() {
    static cd_reader reader;
    return reader;
}

int cd_reader::init(int transport, const wchar_t*) {
    deinit();
    if (transport != windows_transport)
        return 1;
    for (wchar_t letter : cd_drive_letters()) {
        drive found{std::make_unique<mmc_device>(letter)};
        found.params.letter_index = letter - L'A';
        drives_.push_back(std::move(found));
    }
    active_ = 0;
    return drives_.empty() ? 1 : 0;
}

void cd_reader::deinit() {
    rip_.reset();
    toc_.clear();
    drives_.clear();
    active_ = 0;
}

void cd_reader::set_active_drive(int index) {
    if (index < 0 || index >= drive_count() || index == active_)
        return;
    toc_.clear();
    active_ = index;
}

cd_reader::drive* cd_reader::active_drive() {
    return drives_.empty() ? nullptr : &drives_[active_];
}

drive_params cd_reader::get_drive_params() const {
    return drives_.empty() ? drive_params{} : drives_[active_].params;
}

void cd_reader::set_drive_params(const drive_params& params) {
    if (drive* current = active_drive()) {
        current->params = params;
        current->params.sectors_per_read = std::clamp(params.sectors_per_read, 1, 64);
        current->params.overlap_sectors = std::clamp(params.overlap_sectors, 1, current->params.sectors_per_read - 1);
    }
}

int cd_reader::read_toc() {
    toc_.clear();
    drive* current = active_drive();
    if (!current)
        return 1;
    std::vector<std::uint8_t> reply(toc_reply_bytes);
    const int length = current->device->read_toc(0, reply);
    if (length < toc_header_bytes)
        return 1;
    for (int at = toc_header_bytes; at + toc_descriptor_bytes <= length; at += toc_descriptor_bytes) {
        const std::uint8_t* descriptor = &reply[at];
        toc_entry entry;
        entry.control = descriptor[1];
        entry.track = descriptor[2];
        entry.start =
            std::int32_t(std::uint32_t(descriptor[4]) << 24 | descriptor[5] << 16 | descriptor[6] << 8 | descriptor[7]);
        toc_.push_back(entry);
        if (entry.track == lead_out_track)
            break;
    }
    if (toc_.empty() || toc_.back().track != lead_out_track) {
        toc_.clear();
        return 1;
    }
    return 0;
}

toc_entry cd_reader::get_toc_entry(int index) const {
    return index >= 0 && index < int(toc_.size()) ? toc_[index] : toc_entry{};
}

int cd_reader::read_cd_text(std::uint8_t* buffer, int size, int* bytes_read) {
    *bytes_read = 0;
    drive* current = active_drive();
    if (!current || size < toc_header_bytes)
        return 1;
    const int length = current->device->read_toc(5, {buffer, std::size_t(size)});
    if (length < toc_header_bytes)
        return 1;
    *bytes_read = length;
    return 0;
}

int cd_reader::open_ripper(int* chunk_bytes, std::int32_t first_sector, std::int32_t last_sector) {
    close_ripper();
    drive* current = active_drive();
    if (!current || first_sector < 0 || last_sector < first_sector)
        return 1;
    rip_ = std::make_unique<ripping>();
    rip_->drive = active_;
    rip_->first = first_sector;
    rip_->last = last_sector;
    const drive_params& params = current->params;
    rip_->scratch.resize(std::size_t(params.sectors_per_read) * mmc_device::sector_bytes);
    *chunk_bytes = params.sectors_per_read * mmc_device::sector_bytes;
    return 0;
}

void cd_reader::close_ripper() {
    rip_.reset();
}

bool cd_reader::read_sectors(std::int32_t first, int count, std::uint8_t* data) {
    drive* current = ripping_drive();
    for (int attempt = 0; attempt < current->params.read_attempts; ++attempt)
        if (current->device->read_audio(first, count, data))
            return true;
    return false;
}

int cd_reader::read_chunk(std::uint8_t* buffer, int* bytes, const bool& abort) {
    *bytes = 0;
    if (!rip_)
        return chunk_error;
    const std::int64_t range_bytes = std::int64_t(rip_->last - rip_->first + 1) * mmc_device::sector_bytes;
    if (rip_->produced >= range_bytes)
        return chunk_exhausted;
    const bool correcting = ripping_drive()->params.jitter_correction && rip_->produced >= tail_bytes;
    const int result = correcting ? read_overlapped(buffer, bytes, abort) : read_plain(buffer, bytes);
    if (result == chunk_ok) {
        rip_->produced += *bytes;
        keep_tail(buffer, *bytes);
    }
    return result;
}

int cd_reader::read_plain(std::uint8_t* buffer, int* bytes) {
    const int sector_bytes = mmc_device::sector_bytes;
    const std::int64_t skip = rip_->produced % sector_bytes;
    const std::int32_t first = rip_->first + std::int32_t(rip_->produced / sector_bytes);
    const int count = std::min(ripping_drive()->params.sectors_per_read, int(rip_->last - first + 1));
    if (!read_sectors(first, count, rip_->scratch.data()))
        return chunk_error;
    *bytes = int(std::int64_t(count) * sector_bytes - skip);
    std::memcpy(buffer, rip_->scratch.data() + skip, std::size_t(*bytes));
    return chunk_ok;
}

// Reads again from a little before the end of what was handed out, finds that end in the new data, and goes on
// from there, so that a drive which lands a few samples beside the sector asked for loses and repeats nothing.
int cd_reader::read_overlapped(std::uint8_t* buffer, int* bytes, const bool& abort) {
    const drive_params& params = ripping_drive()->params;
    const int sector_bytes = mmc_device::sector_bytes;
    const std::int64_t range_bytes = std::int64_t(rip_->last - rip_->first + 1) * sector_bytes;
    const std::int64_t back = std::int64_t(params.overlap_sectors) * sector_bytes;
    const std::int32_t first =
        rip_->first + std::int32_t(std::max<std::int64_t>(rip_->produced - back, 0) / sector_bytes);
    const int count = std::min(params.sectors_per_read, int(rip_->last - first + 1));
    const int length = count * sector_bytes;
    const int tail = int(rip_->tail.size());
    const std::int64_t expected = rip_->produced - tail - std::int64_t(first - rip_->first) * sector_bytes;

    for (int attempt = 0; attempt < params.read_attempts && !abort; ++attempt) {
        if (!read_sectors(first, count, rip_->scratch.data()))
            return chunk_error;
        const std::uint8_t* data = rip_->scratch.data();
        for (int shift = 0; shift <= params.max_jitter_bytes; shift += frame_bytes) {
            for (const int offset : {int(expected) + shift, int(expected) - shift}) {
                if (offset < 0 || offset + tail > length || std::memcmp(data + offset, rip_->tail.data(), tail) != 0)
                    continue;
                const int from = offset + tail;
                *bytes = int(std::min<std::int64_t>(length - from, range_bytes - rip_->produced));
                if (*bytes <= 0)
                    break;
                std::memcpy(buffer, data + from, std::size_t(*bytes));
                return chunk_ok;
            }
        }
    }
    // Damaged audio matches nowhere: hand it out where it should lie.
    *bytes = int(std::min<std::int64_t>(length - (expected + tail), range_bytes - rip_->produced));
    if (*bytes <= 0)
        return chunk_error;
    std::memcpy(buffer, rip_->scratch.data() + expected + tail, std::size_t(*bytes));
    return chunk_ok;
}

void cd_reader::keep_tail(const std::uint8_t* data, int bytes) {
    std::vector<std::uint8_t>& tail = rip_->tail;
    tail.insert(tail.end(), data + bytes - std::min(bytes, tail_bytes), data + bytes);
    if (tail.size() > std::size_t(tail_bytes))
        tail.erase(tail.begin(), tail.end() - tail_bytes);
}
