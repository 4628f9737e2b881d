// The disc in one CD drive: its table of contents, the two numbers that name it, and the texts of its tracks.
// Used under the reader lock (disc_registry.h), with the disc's drive active in the CD reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct track_info {
    std::wstring title;
    std::wstring artist = L"Unknown";
    std::wstring album = L"Unkown";
    std::wstring comment;
    std::wstring genre = L"Other";
    int track_number = 0;
    int year = 0;
};

struct track_record {
    static constexpr std::uint8_t data_bit = 0x04;
    static constexpr std::uint8_t lead_out = 0xAA;

    bool is_data() const { return control & data_bit; }
    bool is_lead_out() const { return toc_track == lead_out; }

    std::int32_t start = 0;
    std::uint8_t control = 0;
    std::uint8_t toc_track = 0;
    track_info info;
};

class cd_disc {
public:
    static constexpr int sectors_per_second = 75;
    static constexpr int bytes_per_second = 176400;

    // Reads the table of contents of the active drive. False, with no tracks, when there is no disc.
    bool refresh_toc();
    // Fills the tables from a table of contents as the drive gives it, the lead-out last.
    void set_toc(std::vector<track_record> entries);
    // The last sector of the track with that TOC number; an audio track before a data track ends before the gap
    // that precedes the data. 0 for a number that the disc does not hold.
    std::int32_t track_end_sector(int toc_track) const;
    // The record of the track with that TOC number, lead-out excluded, or null.
    const track_record* find_track(int toc_track) const;
    // The sectors that a track's audio spans, from its start to `track_end_sector`.
    std::int32_t track_sectors(const track_record& track) const;
    // Sets titles and performers from the drive's CD-Text; false when it has none.
    bool read_cd_text_into();
    // The same from CD-Text packs as READ TOC format 5 returns them, header included.
    bool apply_cd_text(const std::uint8_t* reply, int length);

    int track_count() const { return track_count_; }
    // 0 to track_count; the last is the lead-out.
    const track_record& track(int index) const { return tracks_[index]; }
    std::uint32_t disc_serial() const { return disc_serial_; }
    std::uint32_t cddb_disc_id() const { return cddb_disc_id_; }

private:
    void compute_disc_serial();
    void compute_cddb_disc_id();

    std::vector<track_record> tracks_;
    int track_count_ = 0;
    std::uint32_t disc_serial_ = 0;
    std::uint32_t cddb_disc_id_ = 0;
};

// "Audio Track 01" and the other defaults of a track record straight from the table of contents.
track_record default_track_record(std::int32_t start, std::uint8_t control, std::uint8_t toc_track);
