/*
 * Copies the selected entries, turns their lengths into track times and asks a server for albums
 * that fit them. The matches fill a combo box in the order of matches_; choosing one reads its
 * record, and applying copies that record into entries_, the playlist and the tags of the selected
 * files. Both requests go through ask_server, which takes window messages while it waits, so
 * another command or the window's closing can arrive in the middle of one. record_ and
 * record_match_ are set and cleared together, and applying needs them to agree with the combo box.
 */
#include "plugins/input/cdda/freedb_tagger.h"

#include "common/core/core.h"
#include "common/core/download.h"
#include "common/core/handles.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/list_ctrl.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/resource.h"
#include "plugins/input/cdda/track_path.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

constexpr const wchar_t* caption = L"FreeDB";
constexpr const wchar_t* site_error = L"FreeDB사이트 주소가 잘못되었거나 접속에러가 났습니다.";
constexpr const wchar_t* no_match_error = L"FreeDB 정보를 가져올 수 없거나 해당 DISCID에대한 정보가 없습니다.";
constexpr const wchar_t* read_error = L"FreeDB 트랙 정보를 읽는 데 실패 하였습니다";
constexpr job_words tag_words{.unit = L"파일", .verb = L"수정", .object = L"태그"};
// Wide enough for "00:00" in the list's font and insets.
constexpr int time_column_width = 50;
// How long the window's thread still waits for a request it has given up. The request's thread may
// run on after that, since it holds its own share of the request.
constexpr DWORD longest_wait_for_given_up_ms = 1000;

// What the file list shows of an entry.
std::wstring file_name_of(const std::wstring& path) {
    // Without a backslash rfind gives npos, npos + 1 wraps to 0, and the whole path is shown.
    if (!starts_with_ignoring_case(path, cdda_prefix))
        return path.substr(path.rfind(L'\\') + 1);
    // After the prefix, 03|0012ABCD|d.cda is shown as D:\Track03.cda. A prefixed path that does
    // not parse loses its prefix and its last extension instead.
    if (const auto track = parse_track_path(path))
        return format_wide(L"%c:\\Track%02d.cda", track->letter, track->track);
    const std::wstring rest = path.substr(cdda_prefix.size());
    return rest.substr(0, rest.rfind(L'.'));
}

// False when the stream or its tag cannot be made, or when the update fails. The tag is given a
// raw pointer to the stream, so file is declared first and is destroyed last.
bool write_tag(const list_info& entry) {
    auto file = core::create_stream(entry.path.c_str(), false);
    auto fields = file ? core::create_tag(file.get(), &entry) : nullptr;
    if (!fields)
        return false;
    fields->set_field(L"ARTIST", entry.artist.c_str());
    fields->set_field(L"ALBUM", entry.album.c_str());
    fields->set_field(L"TITLE", entry.title.c_str());
    fields->set_field(L"GENRE", entry.genre.c_str());
    fields->set_field(L"YEAR", entry.date.c_str());
    // Track 0 means no number and writes an empty text. The formatted string is a temporary that
    // lives until the call has returned.
    fields->set_field(L"TRACK", entry.track ? format_wide(L"%d", entry.track).c_str() : L"");
    return fields->update();
}

} // namespace

freedb_tagger::freedb_tagger(const std::vector<list_info*>& selection) : only_window(IDD_FREEDB) {
    // The entries are copied, so later steps do not depend on the caller's pointers. Null pointers
    // are skipped, so positions here may differ from those in the selection.
    for (const list_info* entry : selection)
        if (entry)
            entries_.push_back(*entry);
    snaps_to_windows = true;
}

void freedb_tagger::open_for(const std::vector<list_info*>& selection) {
    open_only([&] { return new freedb_tagger(selection); });
}

// Gives one time more than there are entries, the last being the lead-out; an empty list gives
// just that one. At 75 frames a second, lengths of 200.5 and 180 seconds start at frames 0 and
// 15037 (15037.5 cut down) and end at 28537.
std::vector<msf_time> freedb_tagger::times_of(const std::vector<list_info>& entries) {
    std::vector<msf_time> times;
    std::int64_t frames = 0;
    for (const list_info& entry : entries) {
        times.push_back(msf_of_sector(frames));
        frames = std::int64_t(double(frames) + entry.length * 75);
    }
    times.push_back(msf_of_sector(frames));
    return times;
}

bool freedb_tagger::iso() const {
    return settings().cddb_iso;
}

void freedb_tagger::on_create() {
    list_ctrl& tracks = attach_list(IDC_FREEDB_TRACKS, IDC_FREEDB_TRACKS_SCROLL);
    RECT area;
    GetClientRect(item(IDC_FREEDB_TRACKS), &area);
    tracks.insert_column(0, L"Artist/Title", LVCFMT_LEFT, area.right - time_column_width);
    tracks.insert_column(1, L"시간", LVCFMT_LEFT, time_column_width);
    list_ctrl& files = attach_list(IDC_FREEDB_FILES, IDC_FREEDB_FILES_SCROLL);
    GetClientRect(item(IDC_FREEDB_FILES), &area);
    files.insert_column(0, L"Path", LVCFMT_LEFT, area.right);
    // Row i stands for entries_[i], which apply_album_tags relies on when it turns selected rows
    // back into entries. Rows start selected, so the user deselects the files to leave alone.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        files.insert_item(int(i), file_name_of(entries_[i].path).c_str());
        files.set_item_state(int(i), LVIS_SELECTED, LVIS_SELECTED);
    }
    set_checked(iso() ? IDC_FREEDB_ISO : IDC_FREEDB_UTF8, true);
    play_manager* player = core::get_player(true);
    // The playlist is remembered by id, not by pointer: another may be active, or this one gone,
    // by the time the tags are applied.
    if (playlist* active = player ? player->get_active_playlist() : nullptr)
        playlist_id_ = active->get_id();
}

void freedb_tagger::on_command(int id, int code) {
    // A command may pump messages, and one of those may close the window, so the whole command
    // runs inside survives.
    survives([&] { run_command(id, code); });
}

bool freedb_tagger::pump_survives() {
    return survives([] { utility::message_pump(); });
}

void freedb_tagger::run_command(int id, int code) {
    switch (id) {
    case IDC_FREEDB_FETCH:
        list(IDC_FREEDB_TRACKS).delete_all_items();
        // The pump lets the emptied list repaint before the request. Selecting an item from code
        // sends no CBN_SELCHANGE, so the first album's tracks are shown from here.
        if (pump_survives() && fetch_matches())
            show_album_tracks();
        break;
    case IDC_ALBUMS:
        if (code == CBN_SELCHANGE)
            show_album_tracks();
        break;
    case IDOK:
    case IDC_FREEDB_APPLY:
        apply_album_tags();
        break;
    case IDC_FREEDB_CANCEL:
        close();
        break;
    case IDC_FREEDB_ISO:
    case IDC_FREEDB_UTF8:
        // iso() reads the setting anew at each use, so a change affects the next request and also
        // how empty texts are treated when tags are applied.
        write_cddb_iso(id == IDC_FREEDB_ISO);
        break;
    default:
        break;
    }
}

// What a request shares with the thread that makes it; the window reads its results once it is done.
struct freedb_tagger::request {
    cddb_client client;
    cddb_server_address server;
    std::vector<cddb_site> sites;
    // Runs on the request's thread, so it captures copies and touches nothing of the window.
    std::function<bool(request&, const cddb_site&)> work;
    // Set by the window's thread and polled on the request's thread through the stop signal, hence
    // atomic.
    std::atomic<bool> given_up = false;
    // Manual-reset, so it stays signalled once the thread is done. The plain fields below are
    // written before it is set and read after a wait on it has succeeded.
    unique_handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    enum class outcome { no_site, failed, succeeded } result = outcome::failed;
    std::vector<cddb_match> matches;
    cddb_disc_record record;

    void run() {
        // While this scope lives, waits made on this thread can end early once given_up is set.
        const stop_signal::thread_scope until_given_up([this] { return given_up.load(); });
        if (sites.empty() && (!client.get_sites(server.host, server.path, server.port, sites) || sites.empty()))
            result = outcome::no_site;
        else if (work(*this, sites.front()))
            result = outcome::succeeded;
        else // a server whose answer is no reply at all failed as one that cannot be reached
            result = client.query_unanswered() ? outcome::no_site : outcome::failed;
    }
};

void freedb_tagger::set_up_client() {
    // Protocol level 6 is the one whose texts are UTF-8, so the level and the client's decoding
    // have to change together.
    client_.set_proto_level(iso() ? 5 : 6);
    client_.set_utf8_texts(!iso());
}

std::shared_ptr<freedb_tagger::request>
freedb_tagger::ask_server(std::function<bool(request&, const cddb_site&)> work) {
    // The newest request wins. An older one is still waiting further down this same call stack,
    // and the flag makes its wait end.
    if (asking_)
        asking_->given_up = true;
    // Shared by the window and the thread, so whichever lets go last frees it. The client and the
    // site list are copied in, which leaves the window free to change its own while the thread
    // runs.
    auto asked = std::make_shared<request>();
    set_up_client();
    asked->client = client_;
    asked->server = cddb_server();
    asked->sites = sites_;
    asked->work = std::move(work);
    if (!asked->done)
        return nullptr;
    // std::thread throws when the system cannot start a thread; the caller then gets null, as for
    // a request given up.
    try {
        std::thread([asked] {
            asked->run();
            SetEvent(asked->done.get());
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    asking_ = asked;
    // There is no time limit: the wait ends when the thread is done or the request is given up.
    // Commands handled meanwhile may call ask_server again.
    const bool answered =
        wait_taking_messages(asked->done.get(), std::chrono::steady_clock::time_point::max(), &asked->given_up);
    // A nested call may have put its own request here, which must not be cleared by the outer one.
    if (asking_ == asked)
        asking_.reset();
    if (!answered) {
        // Its waits end within a step; only a name look-up may keep it longer, and it then ends alone.
        asked->given_up = true;
        WaitForSingleObject(asked->done.get(), longest_wait_for_given_up_ms);
        return nullptr;
    }
    // Kept so that later requests skip fetching the site list.
    if (sites_.empty())
        sites_ = asked->sites;
    return asked;
}

void freedb_tagger::on_closed() {
    // Ends the wait in ask_server, which then returns null to the command that is still running.
    if (asking_)
        asking_->given_up = true;
    only_window::on_closed();
}

bool freedb_tagger::fetch_matches() {
    // Old results go first, so a fetch that fails leaves no record that could still be applied.
    times_.clear();
    matches_.clear();
    record_.reset();
    record_match_ = -1;
    clear_choices(IDC_ALBUMS);
    times_ = times_of(entries_);
    // The times are captured by value because a nested fetch may refill times_ while this thread
    // reads them. No matches counts as failure, so success means that index 0 exists.
    const auto asked = ask_server([times = times_](request& asking, const cddb_site& site) {
        asking.client.get_stat(site);
        return asking.client.query(site, cddb_disc_id_of(times), times, asking.matches) && !asking.matches.empty();
    });
    if (!asked)
        return false;
    if (asked->result == request::outcome::no_site) {
        MessageBoxW(hwnd, site_error, caption, MB_OK);
        return false;
    }
    if (asked->result != request::outcome::succeeded) {
        MessageBoxW(hwnd, no_match_error, caption, MB_OK);
        return false;
    }
    matches_ = std::move(asked->matches);
    for (const cddb_match& match : matches_)
        add_choice(IDC_ALBUMS, format_wide(L"%s / %s [ %s ]", match.artist, match.title, match.category));
    select(IDC_ALBUMS, 0);
    return true;
}

void freedb_tagger::show_album_tracks() {
    list_ctrl& tracks = list(IDC_FREEDB_TRACKS);
    tracks.delete_all_items();
    // Cleared before the pump and the request, so applying does nothing while another album is
    // being read.
    record_.reset();
    record_match_ = -1;
    if (!pump_survives())
        return;
    // Read after the pump, since the messages let through may have changed the choice or the
    // matches.
    const int chosen = selection(IDC_ALBUMS);
    if (chosen < 0 || chosen >= int(matches_.size()))
        return;
    const auto asked = ask_server([match = matches_[std::size_t(chosen)]](request& asking, const cddb_site& site) {
        return asking.client.read_entry(site, match, asking.record);
    });
    if (!asked || asked->result == request::outcome::no_site)
        return;
    if (asked->result != request::outcome::succeeded) {
        MessageBoxW(hwnd, read_error, caption, MB_OK);
        return;
    }
    const cddb_disc_record& record = asked->record;
    // Rows follow the entries, not the record: a missing title leaves just the number, and surplus
    // titles are not shown. A length of 245.9 seconds is cut to 245 and shown as 04:05.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const std::wstring title = k < record.track_titles.size() ? record.track_titles[k] : L"";
        const int seconds = int(entries_[k].length);
        tracks.insert_item(int(k), format_wide(L"%02d %s", int(k + 1), title).c_str());
        tracks.set_item_text(int(k), 1, format_wide(L"%02d:%02d", seconds / 60, seconds % 60).c_str());
    }
    // Moved last, because the rows above read from the same record.
    record_ = std::move(asked->record);
    record_match_ = chosen;
}

void freedb_tagger::apply_album_tags() {
    // The choice may have moved on while its record was not read. Since record_match_ is -1 only
    // when record_ is empty, the index used below is valid.
    if (!record_ || record_match_ != selection(IDC_ALBUMS))
        return;
    const cddb_disc_record& record = *record_;
    const cddb_match& match = matches_[std::size_t(record_match_)];
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        list_info& entry = entries_[k];
        // With ISO texts an empty value clears the field; with UTF-8 an empty value leaves the old
        // text in place.
        auto set = [&](std::wstring& field, const std::wstring& value) {
            if (iso() || !value.empty())
                field = value;
        };
        set(entry.album, record.album);
        set(entry.artist, record.artist);
        if (k < record.track_titles.size())
            set(entry.title, record.track_titles[k]);
        set(entry.genre, match.category);
        // The number is the entry's place among the selected entries, whatever number it had
        // before.
        entry.track = int(k + 1);
        if (record.year > 0)
            entry.date = format_wide(L"%d", record.year);
    }
    play_manager* player = core::get_player(true);
    playlist* owner = player ? player->find_playlist(playlist_id_.c_str()) : nullptr;
    job_tally tally;
    std::wstring addresses;
    for (int row : list(IDC_FREEDB_FILES).get_selected_items()) {
        const list_info& entry = entries_[std::size_t(row)];
        // An entry since removed from the playlist, or whose playlist is gone, still has its file
        // tagged.
        if (owner && owner->find_entry(entry.entry_id.c_str()) >= 0)
            owner->update_entry(entry.entry_id.c_str(), entry);
        ++tally.total;
        // Opening an address would wait on its server, for a stream that has no tag of a file to write.
        if (is_network_address(entry.path))
            addresses += L"\n" + entry.path;
        else if (write_tag(entry))
            ++tally.done;
        else
            tally.failures.push_back(entry.path);
    }
    if (!addresses.empty())
        tally.notes.push_back(L"파일이 아닌 주소에는 태그를 쓰지 않았습니다:" + addresses);
    // Addresses count in the total but not as done: two files written and one address give 2 of 3,
    // so the ending is shown. When nothing was left out, the window closes silently.
    if (tally.done < tally.total)
        show_job_ending(hwnd, tag_words, tally);
    close();
}

void freedb_menu::get_caption(int index, const wchar_t** caption) {
    *caption = index == 0 ? L"태그 관리|freedb" : nullptr;
}

void freedb_menu::execute(int index, const std::vector<list_info*>& selection) {
    if (index == 0)
        freedb_tagger::open_for(selection);
}
