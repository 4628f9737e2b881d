#include "plugins/input/cdda/cd_disc.h"

#include "common/core/text.h"
#include "plugins/input/cdda/cd_reader.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::int32_t lead_in_sectors = 150;
// A start above this is a negative address read as unsigned.
constexpr std::int32_t latest_first_start = 359999;
// The session gap between the audio and the data part of an enhanced CD, and the sector before it.
constexpr std::int32_t data_session_gap = 11251;
constexpr int cd_text_bytes = 36868;
constexpr int cd_text_header = 4;
constexpr int pack_bytes = 18;
constexpr int pack_text_bytes = 12;
constexpr std::size_t text_buffer_bytes = 1024;
constexpr std::uint8_t title_pack = 0x80;
constexpr std::uint8_t performer_pack = 0x81;

std::uint32_t packed_time(std::int32_t start) {
    const std::uint32_t s = std::uint32_t(start + lead_in_sectors);
    return (s / 4500) << 16 | (s / 75 % 60) << 8 | s % 75;
}

int digit_sum(int value) {
    int sum = 0;
    for (; value > 0; value /= 10)
        sum += value % 10;
    return sum;
}

} // namespace

track_record default_track_record(std::int32_t start, std::uint8_t control, std::uint8_t toc_track) {
    track_record record{.start = start, .control = control, .toc_track = toc_track};
    record.info.title = record.is_data() ? L"Data Track" : format_wide(L"Audio Track %02d", int(toc_track));
    return record;
}

bool cd_disc::refresh_toc() {
    set_toc({});
    cd_reader& reader = cd_reader::instance();
    if (reader.read_toc() != 0 || reader.toc_track_count() < 0)
        return false;
    std::vector<track_record> entries;
    for (int i = 0; i <= reader.toc_track_count(); ++i) {
        const toc_entry entry = reader.get_toc_entry(i);
        const std::int32_t start = i == 0 && std::uint32_t(entry.start) > latest_first_start ? 0 : entry.start;
        entries.push_back(default_track_record(start, entry.control, entry.track));
    }
    set_toc(std::move(entries));
    return true;
}

void cd_disc::set_toc(std::vector<track_record> entries) {
    tracks_ = std::move(entries);
    track_count_ = std::max(int(tracks_.size()) - 1, 0);
    disc_serial_ = cddb_disc_id_ = 0;
    if (tracks_.empty())
        return;
    compute_disc_serial();
    compute_cddb_disc_id();
}

// The serial that Windows writes into the ".cda" files of a disc.
void cd_disc::compute_disc_serial() {
    std::uint32_t serial = 0;
    for (int i = 0; i < track_count_; ++i) {
        if (i >= 2 && tracks_[i].control != tracks_[i - 1].control)
            break;
        serial += packed_time(tracks_[i].start);
    }
    if (track_count_ < 2) {
        auto first_data =
            std::ranges::find_if(tracks_, [](auto& entry) { return entry.is_data() || entry.is_lead_out(); });
        if (first_data != tracks_.end())
            serial += std::uint32_t(first_data->start);
    }
    disc_serial_ = serial;
}

void cd_disc::compute_cddb_disc_id() {
    int n = 0;
    int t = 0;
    for (int i = 0; i < track_count_; ++i) {
        const int a = (tracks_[i].start + lead_in_sectors) / sectors_per_second;
        n += digit_sum(a);
        t += (tracks_[i + 1].start + lead_in_sectors) / sectors_per_second - a;
    }
    cddb_disc_id_ = std::uint32_t(n % 255) << 24 | std::uint32_t(t) << 8 | std::uint32_t(track_count_);
}

const track_record* cd_disc::find_track(int toc_track) const {
    for (int i = 0; i < track_count_; ++i)
        if (tracks_[i].toc_track == toc_track)
            return &tracks_[i];
    return nullptr;
}

std::int32_t cd_disc::track_end_sector(int toc_track) const {
    for (int i = 1; i <= track_count_; ++i) {
        if (tracks_[i - 1].toc_track != toc_track)
            continue;
        const bool before_other_kind = tracks_[i - 1].is_data() != tracks_[i].is_data() && !tracks_[i].is_lead_out();
        return tracks_[i].start - (before_other_kind ? data_session_gap : 1);
    }
    return 0;
}

std::int32_t cd_disc::track_sectors(const track_record& track) const {
    return std::max(track_end_sector(track.toc_track) - track.start + 1, 0);
}

bool cd_disc::read_cd_text_into() {
    auto reply = std::make_unique<std::uint8_t[]>(cd_text_bytes);
    int length = 0;
    if (cd_reader::instance().read_cd_text(reply.get(), cd_text_bytes, &length) != 0 || length < cd_text_header)
        return false;
    return apply_cd_text(reply.get(), length);
}

bool cd_disc::apply_cd_text(const std::uint8_t* reply, int length) {
    if (length < cd_text_header)
        return false;
    std::string text;
    const int packs = (length - cd_text_header) / pack_bytes;
    for (int p = 0; p < packs; ++p) {
        const std::uint8_t* pack = reply + cd_text_header + p * pack_bytes;
        const int block = pack[3] >> 4 & 0x07;
        if (block != 0 || text.size() + pack_text_bytes > text_buffer_bytes)
            continue;
        text.append(reinterpret_cast<const char*>(pack + 4), pack_text_bytes);
        int track = pack[1];
        for (std::size_t end; (end = text.find('\0')) != std::string::npos;) {
            const std::wstring value = from_ansi(std::string_view(text).substr(0, end));
            std::wstring track_info::*field = pack[0] == title_pack       ? &track_info::title
                                              : pack[0] == performer_pack ? &track_info::artist
                                                                          : nullptr;
            if (field && track == 0) {
                for (track_record& record : tracks_)
                    (pack[0] == title_pack ? record.info.album : record.info.artist) = value;
            } else if (field && track <= int(tracks_.size())) {
                tracks_[track - 1].info.*field = value;
            }
            text.erase(0, end + 1);
            ++track;
            text.erase(0, std::min(text.find_first_not_of('\0'), text.size()));
        }
    }
    return true;
}
