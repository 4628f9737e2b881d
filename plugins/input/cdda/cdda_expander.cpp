/*
 * Turns a path ending in ".cda" into playlist entries by one of two routes. With the CD prefix,
 * the drive letter selects a drive and all its cached tracks are listed; otherwise the header of a
 * real file gives a disc serial and track number, and that one track is added. Both routes run
 * under the reader lock, register as a reader, rebuild the drive list, hold the disc and make sure
 * that the slot's cache was looked up before they read it. Texts come from the cache; the length
 * comes from the file's header in one route and from the disc's own table in the other.
 */
#include "plugins/input/cdda/cdda_expander.h"

#include "common/core/byte_reader.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/main_window.h"
#include "contracts/stream.h"
#include "plugins/input/cdda/cd_reader.h"
#include "plugins/input/cdda/disc_registry.h"
#include "plugins/input/cdda/lookup_window.h"
#include "plugins/input/cdda/track_path.h"

#include <cmath>
#include <cwctype>

namespace {

constexpr int cda_file_bytes = 44;
constexpr int cd_bitrate = 1411;

list_info track_entry(const track_record& record, std::uint32_t serial, wchar_t letter, double seconds) {
    list_info entry;
    entry.path = make_track_path(record.info.track_number, serial, letter);
    entry.track = record.info.track_number;
    entry.title = record.info.title;
    entry.artist = record.info.artist;
    entry.album = record.info.album;
    entry.genre = record.info.genre;
    entry.length = std::round(seconds);
    entry.samplerate = 44100;
    entry.channels = 2;
    entry.bitrate = cd_bitrate;
    return entry;
}

// An empty cache is the only sign that no lookup has been made, so a lookup that leaves it empty
// runs again on the next call.
void fill_cache_once(drive_slot& slot, const cd_disc& disc) {
    if (slot.cached_tracks.empty())
        run_lookup_modally(slot, disc);
}

struct cda_file {
    int track = 0;
    std::uint32_t serial = 0;
    std::uint32_t sectors = 0;
};

// Nothing for a header that is not a track file's.
std::optional<cda_file> parse_cda(std::string_view bytes) {
    byte_reader in(bytes);
    // The RIFF size leaves out its own eight-byte header: 44 - 8 = 36. Byte 20 is where the format
    // data begins: a version that must be 1, the track at 22, the serial at 24, four skipped bytes
    // at 28 and the sector count at 32.
    if (!in.skip_magic("RIFF") || in.u32_le() != 36 || !in.skip_magic("CDDA") || !in.seek(20) || in.u16_le() != 1)
        return std::nullopt;
    cda_file file;
    file.track = in.u16_le();
    file.serial = in.u32_le();
    in.skip(4);
    file.sectors = in.u32_le();
    // Reads past the end show up in ok() only here, after all fields were taken. A serial of 0
    // could not identify a disc, and track numbers end at 99.
    if (!in.ok() || file.serial == 0 || file.track >= 100)
        return std::nullopt;
    return file;
}

bool expand_cda_file(const wchar_t* path, std::vector<list_info>& tracks) {
    auto file = core::create_stream(path, false);
    if (!file)
        return false;
    std::string header(cda_file_bytes, '\0');
    file->seek(0, SEEK_SET);
    if (file->read(header.data(), cda_file_bytes) < cda_file_bytes)
        return false;
    const auto cda = parse_cda(header);
    // A ".cda" file with another kind of header counts as handled and adds nothing; an unreadable
    // file, a missing disc or an unknown track answers false.
    if (!cda)
        return true;

    reader_user user;
    if (!user.ready())
        return false;
    build_drive_list();
    // Read before the disc is looked up, so that held_disc is given the drive that was active
    // beforehand.
    const int previous = cd_reader::instance().get_active_drive();
    const int drive = find_slot_by_serial(cda->serial);
    if (drive < 0)
        return false;
    held_disc disc(find_disc_by_serial(cda->serial), previous);
    if (!disc)
        return false;
    // The drive that holds the disc, wherever the file was copied to.
    const int holder = drive_of(disc.get());
    const wchar_t letter = letter_of_drive(holder);
    drive_slot& slot = slot_of(holder);
    fill_cache_once(slot, *disc.get());
    for (const track_record& record : slot.cached_tracks) {
        if (record.info.track_number != cda->track)
            continue;
        // An audio CD plays 75 sectors a second, so 15000 sectors give 200 seconds. Computing in
        // double keeps a large count from the header from wrapping.
        tracks.push_back(track_entry(record, cda->serial, letter,
                                     double(cda->sectors) * mmc_device::sector_bytes / cd_disc::bytes_per_second));
        return true;
    }
    return false;
}

bool expand_drive(wchar_t letter, std::vector<list_info>& tracks) {
    reader_user user;
    if (!user.ready())
        return false;
    build_drive_list();
    const int drive = find_drive_by_letter(letter);
    if (drive < 0)
        return false;
    const int previous = cd_reader::instance().get_active_drive();
    held_disc disc(acquire_disc(drive), previous);
    if (!disc)
        return false;
    drive_slot& slot = slot_of(drive);
    fill_cache_once(slot, *disc.get());
    for (const track_record& record : slot.cached_tracks) {
        const track_record* on_disc = disc->find_track(record.toc_track);
        // A cached track that the disc does not have is still listed, with a length of 0.
        const std::int32_t sectors = on_disc ? disc->track_sectors(*on_disc) : 0;
        tracks.push_back(track_entry(record, disc->disc_serial(), letter,
                                     double(sectors) * mmc_device::sector_bytes / cd_disc::bytes_per_second));
    }
    return !slot.cached_tracks.empty();
}

} // namespace

void run_lookup_modally(drive_slot& slot, const cd_disc& disc) {
    auto window = first_component<main_window>();
    resource_scope resources;
    run_lookup_window(window ? window->get_hwnd() : nullptr, slot, disc);
}

bool cdda_expander::expand(const wchar_t* path, std::vector<list_info>& tracks) {
    const std::wstring_view name = or_empty(path);
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos || !equal_ignoring_case(name.substr(dot + 1), L"cda"))
        return false;
    // Paths with another extension were turned away above, so they never wait for work on a disc.
    auto_sync hold(reader_lock());
    if (!starts_with_ignoring_case(name, cdda_prefix))
        return expand_cda_file(path, tracks);
    if (name.size() <= cdda_prefix.size())
        return false;
    return expand_drive(wchar_t(std::towupper(name[cdda_prefix.size()])), tracks);
}
