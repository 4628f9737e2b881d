/*
 * Fills a drive slot's track cache with texts from the first source that yields them. If the
 * settings allow, CDDB is asked first, going from the site list through the query and the choice
 * of a match to its entry; if that fails, CD-Text is tried, and last come the tracks as the disc
 * object already describes them. Records are only appended, so the cache has to be empty when
 * look_up_disc() is called. The view is told of each stage and settles which match to read.
 */
#include "plugins/input/cdda/disc_lookup.h"

#include "common/core/text.h"
#include "plugins/input/cdda/cd_disc.h"
#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/cddb_client.h"
#include "plugins/input/cdda/disc_registry.h"

#include <algorithm>

namespace {

constexpr const wchar_t* searching_text = L"CDDB Site를 검색중입니다";
constexpr const wchar_t* connecting_text = L"CDDB Site 연결 중입니다";
constexpr const wchar_t* query_text = L"AudioCD Disk ID 및 Track Sector 정보를 보내는 중입니다";
constexpr const wchar_t* reading_text = L"CDDB Track 정보를 읽는 중입니다";
constexpr const wchar_t* read_text = L"CDDB 읽는데 성공하였습니다";
constexpr const wchar_t* read_failed_text = L"CDDB 트랙 정보를 읽는 데 실패 하였습니다";
constexpr const wchar_t* cd_text_text = L"CD Text를 읽는 중입니다";
constexpr const wchar_t* cd_text_failed_text = L"CD Text 읽기 실패";

// The disc's audio tracks, each numbered as in its table of contents.
void cache_audio_tracks(drive_slot& slot, const cd_disc& disc) {
    for (int i = 0; i < disc.track_count(); ++i) {
        // Skipped data tracks leave no gap, so a record's place in the cache is not its track
        // number: with a data track first, cached_tracks[0] carries the toc_track of the disc's
        // second track.
        if (disc.track(i).is_data())
            continue;
        track_record record = disc.track(i);
        record.info.track_number = record.toc_track;
        slot.cached_tracks.push_back(record);
    }
}

// Every failure returns before the first push_back, so cache_cd_text() can then fill the cache
// without doubling tracks.
bool cache_cddb_entry(drive_slot& slot, const cd_disc& disc, lookup_view& view) {
    cddb_client client;
    const bool iso = settings().cddb_iso;
    // Level and decoding change together: cddb_iso gives level 5 with code page texts, otherwise
    // level 6 with UTF-8. Changing one alone would garble titles outside ASCII.
    client.set_proto_level(iso ? 5 : 6);
    client.set_utf8_texts(!iso);
    const cddb_server_address server = cddb_server();
    std::vector<cddb_site> sites;
    if (!client.get_sites(server.host, server.path, server.port, sites) || sites.empty())
        return false;
    const cddb_site& site = sites.front();
    view.show_site(site.host);
    view.show_step(connecting_text);
    // The result is not used: a site that fails the status request is still queried.
    client.get_stat(site);

    std::vector<msf_time> times;
    // The bound is inclusive because track(track_count()) supplies the lead-out that must close
    // the list: 12 tracks give 13 times.
    for (int i = 0; i <= disc.track_count(); ++i)
        times.push_back(msf_of_sector(disc.track(i).start));
    view.show_step(query_text);
    std::vector<cddb_match> matches;
    if (!client.query(site, disc.cddb_disc_id(), times, matches))
        return false;
    std::vector<std::wstring> choices;
    for (const cddb_match& match : matches)
        choices.push_back(format_wide(L"%s / %s [ %s ]", match.artist, match.title, match.category));
    // The user is asked only when there are several matches. The clamp keeps the answer a valid
    // index: with 3 matches, -1 becomes 0 and 7 becomes 2. A single match takes index 0, which
    // relies on query() returning true only with a match.
    const int chosen = matches.size() > 1 ? std::clamp(view.choose(choices), 0, int(matches.size()) - 1) : 0;
    const cddb_match& match = matches[std::size_t(chosen)];

    view.show_step(reading_text);
    cddb_disc_record entry;
    if (!client.read_entry(site, match, entry)) {
        view.show_step(read_failed_text);
        return false;
    }
    for (int i = 0; i < disc.track_count(); ++i) {
        if (disc.track(i).is_data())
            continue;
        track_record record = disc.track(i);
        track_info& info = record.info;
        // Titles are indexed by position on the disc, data tracks included, so audio after a
        // leading data track starts at track_titles[1]. A short list gives null, and the track
        // keeps its own title.
        const std::wstring* title = std::size_t(i) < entry.track_titles.size() ? &entry.track_titles[i] : nullptr;
        // An empty CDDB text leaves the disc's default in place, except under cddb_iso, where it
        // overwrites it.
        auto set = [&](std::wstring& field, const std::wstring& value) {
            if (iso || !value.empty())
                field = value;
        };
        set(info.album, entry.album);
        set(info.artist, entry.artist);
        if (title)
            set(info.title, *title);
        set(info.genre, match.category);
        info.track_number = record.toc_track;
        info.year = entry.year;
        slot.cached_tracks.push_back(record);
    }
    view.show_step(read_text);
    return true;
}

void cache_cd_text(drive_slot& slot, const cd_disc& disc, lookup_view& view) {
    if (settings().cdtext) {
        view.show_step(cd_text_text);
        // CD-Text is read into a copy, so after a failed read the fallback below still works from
        // the unchanged disc.
        cd_disc with_text = disc;
        if (with_text.read_cd_text_into()) {
            cache_audio_tracks(slot, with_text);
            return;
        }
        view.show_step(cd_text_failed_text);
    }
    cache_audio_tracks(slot, disc);
}

} // namespace

void look_up_disc(drive_slot& slot, const cd_disc& disc, lookup_view& view) {
    view.show_site(L"");
    view.show_step(searching_text);
    if (settings().cddb && cache_cddb_entry(slot, disc, view))
        return;
    cache_cd_text(slot, disc, view);
}
