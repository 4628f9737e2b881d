// A CD drive that is a disc image: it stands between vumo_in_cdda.dll and the system's drive functions, answering
// the MMC commands that reach it through the SCSI pass-through. Other drives are not there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_cd {

struct toc_track {
    std::uint8_t number;
    std::int32_t start;
    bool data = false;
};

struct disc {
    std::vector<toc_track> tracks; // the lead-out (0xAA) last
    std::string audio;             // from sector 0 on
    std::string cd_text;           // the packs, without the header; empty for none
    std::wstring label = L"AUDIO_CD";
};

constexpr int sector_bytes = 2352;
constexpr std::uint8_t lead_out = 0xAA;

struct drive {
    wchar_t letter = L'E';
    bool has_disc = true;
    disc inserted;
    // A read that starts before the previous one ended lands up to this many four-byte frames off.
    int jitter_frames = 0;
    // So many reads fail from now on, and any read that covers this sector fails while it is set.
    int failing_reads = 0;
    std::int32_t bad_sector = -1;
    int read_commands = 0;
    std::int32_t last_read_end = -1;
};

// Replaces the drives from now on, in the loaded vumo_in_cdda.dll; an empty list means no CD drive.
void install(std::vector<drive> drives);
std::vector<drive>& drives();

// `seconds` of noise per audio track, one after another from sector 0; a data track takes `data_sectors`.
disc make_disc(const std::vector<double>& seconds_per_track, const std::vector<bool>& data = {}, int first_track = 1,
               int gap_sectors = 0);
// The image's bytes of the sectors from `first` to `last`.
std::string sectors_of(const disc& image, std::int32_t first, std::int32_t last);

// One CD-Text pack: type, track, block, 12 text bytes (padded with zeros).
std::string cd_text_pack(std::uint8_t type, std::uint8_t track, std::string_view text, int block = 0);

} // namespace fake_cd
