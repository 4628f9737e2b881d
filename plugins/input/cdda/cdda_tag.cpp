/*
 * Collects what is known of one CD track in a single open call and answers from those copies
 * afterwards. Under the reader lock, open finds the disc by the drive letter, takes the length
 * from the disc's table and copies the texts from the drive's cached tracks. The getters touch
 * neither the disc nor the lock.
 */
#include "plugins/input/cdda/cdda_tag.h"

#include "common/core/text.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "plugins/input/cdda/cd_reader.h"
#include "plugins/input/cdda/disc_registry.h"
#include "plugins/input/cdda/track_path.h"

#include <cmath>

cdda_tag::~cdda_tag() {
    if (holds_reader_)
        release_reader();
}

bool cdda_tag::accepts_file(stream* source, const wchar_t* path) {
    const std::wstring name = path && *path ? path : source ? source->path : L"";
    return is_cd_path(name);
}

const wchar_t* cdda_tag::get_field(const wchar_t* name) {
    const std::pair<const wchar_t*, const std::wstring*> fields[] = {
        {L"Title", &title_}, {L"Artist", &artist_}, {L"Album", &album_}, {L"Comment", &comment_},
        {L"Year", &year_},   {L"Track", &track_},   {L"Genre", &genre_},
    };
    for (const auto& [field, value] : fields)
        if (equal_ignoring_case(or_empty(name), field))
            return value->c_str();
    // An unknown or null name gives an empty text, never a null pointer.
    return L"";
}

bool cdda_tag::open(stream* source, const list_info* track) {
    if (!source || !track)
        return false;
    auto_sync hold(reader_lock());
    return open_track(*track);
}

bool cdda_tag::open_track(const list_info& track) {
    const auto path = parse_track_path(track.path);
    if (!path)
        return false;
    // The registration is made once and kept until the destructor, so opening another track with
    // the same object does not register again.
    if (!holds_reader_) {
        holds_reader_ = true;
        if (!acquire_reader())
            return false;
    }
    build_drive_list();
    const int previous = cd_reader::instance().get_active_drive();
    const int drive = find_drive_by_letter(path->letter);
    if (drive < 0)
        return false;
    held_disc disc(acquire_disc(drive), previous);
    if (!disc)
        return false;

    // Drive D and track 3 give "D:\Track03.cda".
    path_ = format_wide(L"%c:\\Track%02d.cda", path->letter, path->track);
    info_ = std::make_unique<info_list>();
    info_->add(L"Path", path_);
    info_->add(L"FileSize", L"44");
    info_->add(L"Format", L"Audio CD");
    info_->add(L"Decoder", L"VuMo AudioCD Decoder");

    const track_record* record = disc->find_track(path->track);
    if (!record || record->is_data())
        return false;
    format_ = format_info{audio_format()};
    // Whole seconds: 15040 sectors at 75 a second are 200.53, which becomes 201.
    format_.duration =
        std::round(double(disc->track_sectors(*record)) * mmc_device::sector_bytes / cd_disc::bytes_per_second);
    format_.bitrate = 1411.0;
    // No lookup is started here. A track that the cache lacks still opens, with its format but
    // without texts from this loop.
    for (const track_record& cached : slot_of(drive).cached_tracks) {
        if (cached.info.track_number != path->track)
            continue;
        title_ = cached.info.title;
        artist_ = cached.info.artist;
        album_ = cached.info.album;
        comment_ = cached.info.comment;
        genre_ = cached.info.genre;
        track_ = format_wide(L"%d", cached.info.track_number);
        year_ = format_wide(L"%d", cached.info.year);
        break;
    }
    return true;
}
