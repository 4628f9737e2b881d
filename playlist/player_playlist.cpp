/*
 * Fills, edits, sorts, searches and saves the entries of one playlist. New entries end up in
 * append or insert, which take the player's lock, refuse a discarded list, and tell listeners of
 * each entry unless asked not to. Removals first gather the doomed entries and then go through
 * remove_entries, which clears them from the play queue before they are erased. Slow work such as
 * finding tracks, ordering or checking files runs without the lock, often on a copy of the entry
 * pointers, and the lock is taken just for the change. While a bulk_add exists the list counts as
 * busy and refuses to be sorted.
 */
#include "playlist/player_playlist.h"

#include "common/core/add_progress.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/track_finder.h"
#include "common/core/utility.h"
#include "playlist/entry_order.h"
#include "playlist/formats/save_playlist.h"
#include "playlist/new_entry.h"
#include "playlist/player.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>

namespace {

// An address that came with nothing else shows as it is.
list_info entry_for_found_track(list_info track, const std::wstring& format) {
    // Anything beyond the bare path, such as a title, sends even a network address the ordinary
    // way.
    if (!is_network_address(track.path) || track != list_info{.path = track.path})
        return new_entry(std::move(track), format);
    track.display = track.path;
    return new_entry(std::move(track), {});
}

bool is_missing(const list_info& entry) {
    // Addresses are never looked up, so they do not count as missing.
    if (entry.path.find(L"://") != std::wstring::npos)
        return false;
    return !file_exists(std::wstring(container_file_of(entry.path)));
}

} // namespace

// Marks the list busy. It also keeps the list alive, since a handler of the messages that are dispatched meanwhile may
// remove it from its player. A close refused while the list is busy gives up the downloads of the add, those that it
// would begin later too, so that the add ends soon and the next close can be done.
class player_playlist::bulk_add {
public:
    explicit bulk_add(player_playlist& list) : list_(list.shared_from_this()) {
        // A counter, not a flag, because adds nest: add_each raises it to 1, the add inside it to
        // 2, and the list stays busy until the outer one ends. It is raised before load, which may
        // dispatch messages.
        ++list.bulk_adds_;
        // Stored entries are read first, so that new ones come after them.
        list.load();
    }
    ~bulk_add() { --list_->bulk_adds_; }

private:
    std::shared_ptr<player_playlist> list_;
    // Notes the download generation at the start; once that number has moved on, the test reports
    // that this add is given up.
    const stop_signal::thread_scope until_given_up_{
        [generation = stop_signal::download_generation()] { return stop_signal::download_generation() != generation; }};
};

// A new list has nothing stored to read, so it counts as loaded from the start.
player_playlist::player_playlist(player& owner, std::wstring name)
    : owner_(owner), name_(std::move(name)), id_(new_playlist_id()), loaded_(true) {}

// A list from an earlier run keeps its id, and load fetches its entries later.
player_playlist::player_playlist(player& owner, std::wstring name, std::wstring id)
    : owner_(owner), name_(std::move(name)), id_(std::move(id)), loaded_(false) {}

playlist::position player_playlist::begin() {
    return get_entries().begin();
}

playlist::position player_playlist::end() {
    return get_entries().end();
}

bool player_playlist::add(const wchar_t* path) {
    bulk_add busy(*this);
    // Copied once, so that all tracks of this add are titled alike even if the format changes
    // meanwhile.
    std::wstring format = owner_.title_format();
    return find_tracks(
        or_empty(path), station_titles::keep,
        [&](list_info track) { append(entry_for_found_track(std::move(track), format)); }, &list_report_);
}

bool player_playlist::add_folder(const wchar_t* folder, const wchar_t* mask, bool recursive) {
    std::vector<std::wstring> files;
    utility::find_files(folder, mask, files, recursive);
    // add_each has taken each file's report out of list_report_; here they are put back together
    // as one report for the folder.
    for (const added_path& file : add_each(files))
        list_report_.add(file.report);
    return true;
}

std::vector<playlist::added_path> player_playlist::add_each(const std::vector<std::wstring>& paths) {
    bulk_add busy(*this);
    add_progress progress(int(paths.size()));
    const files_described_ahead ahead(paths);
    std::vector<added_path> gone_through;
    for (auto path = paths.begin(); path != paths.end(); ++path) {
        // Only between them: what the user does before the add is not made to wait for it, nor to find the list busy.
        if (path != paths.begin())
            pump_between_entries();
        // Messages dispatched between entries may have removed the list. Stopping early leaves
        // fewer results than there were paths.
        if (discarded_ || stop_signal::is_set())
            break;
        const int before = count();
        // A sheet that cannot be read may still be taken for a file of its own by some tag, and give a row.
        const bool added = add(path->c_str()) && count() > before;
        // Taken after each path, so that a report stays with the path that caused it.
        gone_through.push_back({added, take_list_report()});
        progress.advance();
    }
    // The rows went with the list, so no results are given for them.
    if (discarded_)
        gone_through.clear();
    return gone_through;
}

int player_playlist::insert_entry(int index, const list_info* record) {
    if (!record)
        return -1;
    load();
    // The record goes in as it stands, without passing through new_entry or the title format.
    return insert(index, {*record});
}

int player_playlist::insert_path(int index, const wchar_t* path) {
    bulk_add busy(*this);
    std::wstring format = owner_.title_format();
    std::vector<list_info> entries;
    find_tracks_in_file(
        or_empty(path), [&](list_info track) { entries.push_back(entry_for_found_track(std::move(track), format)); },
        &list_report_);
    // The tracks are gathered first and inserted in one go, so they stay together; a file that
    // yields none gives -1.
    return entries.empty() ? -1 : insert(index, std::move(entries));
}

void player_playlist::add_entries(const std::vector<list_info*>& records) {
    append_copies(records, listeners::told);
}

void player_playlist::append_entries(const std::vector<list_info*>& records) {
    append_copies(records, listeners::not_told);
}

void player_playlist::insert_entries(int index, const std::vector<list_info*>& records) {
    bulk_add busy(*this);
    std::wstring format = owner_.title_format();
    std::vector<list_info> entries;
    for (const list_info* record : records)
        entries.push_back(new_entry(*record, format));
    // All copies exist before the first insertion, so records that point into this list are read
    // before it changes.
    insert(index, std::move(entries));
}

// `records` is a copy, since the caller's may be this list's own vector.
void player_playlist::append_copies(std::vector<list_info*> records, listeners report) {
    bulk_add busy(*this);
    std::wstring format = owner_.title_format();
    for (const list_info* record : records)
        append(new_entry(*record, format), report);
}

void player_playlist::append(list_info entry, listeners report) {
    auto_sync sync(owner_.lock());
    // Tested under the lock, since a bulk add can still be running after its list was removed from
    // the player.
    if (discarded_)
        return;
    changed_ = true;
    list_info* added = entries_.insert(entries_.size(), std::move(entry));
    if (report == listeners::told)
        owner_.notify(&player_listener::on_track_added, added);
}

int player_playlist::insert(int index, std::vector<list_info> entries) {
    auto_sync sync(owner_.lock());
    if (discarded_)
        return -1;
    changed_ = true;
    // An index outside the list is moved to its nearest end: with 5 entries, 9 becomes 5 and -2
    // becomes 0.
    index = std::clamp(index, 0, entries_.size());
    // Going backwards at one fixed index keeps the order: for A, B, C at 2, C goes in first, B
    // pushes it to 3, and A pushes them to 3 and 4. Listeners must apply the reports in the order
    // they come.
    for (list_info& entry : entries | std::views::reverse)
        owner_.notify(&player_listener::on_track_inserted, index, entries_.insert(index, std::move(entry)));
    return index;
}

bool player_playlist::swap(int first, int second) {
    auto_sync sync(owner_.lock());
    if (!entries_.has(first) || !entries_.has(second))
        return false;
    list_info* displaced = entries_.at(first);
    // The entries change rows but keep their addresses, so queue pointers stay good. No report is
    // sent.
    entries_.place(first, entries_.at(second));
    entries_.place(second, displaced);
    changed_ = true;
    return true;
}

void player_playlist::update_entry(const wchar_t* id, const list_info& record) {
    auto_sync sync(owner_.lock());
    int index = find_entry(id);
    if (index < 0)
        return;
    // The display text is made anew from the present title format, not taken over from the record.
    entries_.replace(index, with_display(record, owner_.title_format()));
    changed_ = true;
    owner_.notify(&player_listener::on_track_info_updated, entries_.at(index));
}

bool player_playlist::remove(const wchar_t* id) {
    auto_sync sync(owner_.lock());
    list_info* entry = entry_at(find_entry(id));
    if (entry)
        remove_entries({&entry, 1});
    return entry != nullptr;
}

void player_playlist::clear() {
    std::vector<list_info*> doomed = loaded_entries();
    // From the last row up, so that no remaining row shifts: three entries are reported as deleted
    // at 2, 1 and 0.
    std::ranges::reverse(doomed);
    remove_entries(doomed);
}

void player_playlist::discard() {
    auto_sync sync(owner_.lock());
    discarded_ = true;
    // Keeps clear from reading the stored entries just to throw them away, which would also happen
    // under the lock.
    loaded_ = true;
    clear();
}

void player_playlist::remove_duplicates() {
    std::vector<list_info*> doomed;
    std::unordered_set<std::wstring> seen;
    // The first entry with a path stays and later ones go. Case does not count: after "A.mp3",
    // "a.mp3" is a duplicate.
    for (list_info* entry : loaded_entries())
        if (!seen.insert(lower_case(entry->path)).second)
            doomed.push_back(entry);
    remove_entries(doomed);
}

void player_playlist::remove_missing() {
    std::vector<list_info*> doomed = loaded_entries();
    // What is left in the copy are the missing entries. The disk is asked without the lock.
    std::erase_if(doomed, [](const list_info* entry) { return !is_missing(*entry); });
    remove_entries(doomed);
}

// For slow work without the lock. Only the UI thread changes a loaded list, so there the entries stay valid.
std::vector<list_info*> player_playlist::loaded_entries() {
    load();
    auto_sync sync(owner_.lock());
    return entries_.contiguous();
}

void player_playlist::remove_entries(std::span<list_info* const> doomed) {
    auto_sync sync(owner_.lock());
    // Has to come first: the queue points at these entries and would be left with dangling
    // pointers.
    owner_.dequeue(doomed);
    for (list_info* entry : doomed) {
        // Sent while the entry is still there. The row is looked up for each entry, as earlier
        // removals shift it: dropping rows 1 and 3 in that order reports 1, then 2.
        owner_.notify(&player_listener::on_track_deleted, entries_.index_of(entry));
        entries_.erase(entries_.index_of(entry));
        changed_ = true;
    }
}

playlist::position player_playlist::locate_entry(const wchar_t* id) {
    auto_sync sync(owner_.lock());
    int index = find_entry(id);
    return index < 0 ? end() : begin() + index;
}

bool player_playlist::sort(sort_key key, const wchar_t* format) {
    // Refused while an add is running, and when sorting by format without a format.
    if (is_busy() || (key == sort_key::format && !*or_empty(format)))
        return false;
    std::vector<list_info*> sorted = loaded_entries();
    order_entries(sorted, key, format);

    auto_sync sync(owner_.lock());
    // The copy holds the same entries in another order, so writing all rows loses none and doubles
    // none.
    for (std::size_t row = 0; row < sorted.size(); ++row)
        entries_.place(static_cast<int>(row), sorted[row]);
    changed_ = true;
    owner_.notify(&player_listener::on_list_sorted);
    return true;
}

bool player_playlist::sort_selection(std::vector<int> indexes, sort_key key, const wchar_t* format) {
    if (indexes.size() < 2)
        return false;
    std::vector<bool> taken(count());
    std::vector<int> rows;
    for (int index : indexes) {
        // Drops rows that do not exist and repeats: in a list of 10, {3, 3, 99} leaves {3}.
        // entry_at is asked first, which keeps `taken` from being indexed out of range.
        if (entry_at(index) && !taken[index]) {
            taken[index] = true;
            rows.push_back(index);
        }
    }
    return sort_rows(rows, key, format);
}

// The entries themselves move, not their contents, so that the queue goes on pointing at the same tracks.
bool player_playlist::sort_rows(const std::vector<int>& rows, sort_key key, const wchar_t* format) {
    if (is_busy() || (key == sort_key::format && !*or_empty(format)))
        return false;
    std::vector<list_info*> all = loaded_entries();
    std::vector<list_info*> sorted(rows.size());
    // Rows must exist and differ from each other, which sort_selection sees to for its own calls.
    std::ranges::transform(rows, sorted.begin(), [&](int row) { return all[row]; });
    order_entries(sorted, key, format);

    auto_sync sync(owner_.lock());
    for (std::size_t rank = 0; rank < rows.size(); ++rank)
        entries_.place(rows[rank], sorted[rank]);
    changed_ = true;
    owner_.notify(&player_listener::on_list_sorted);
    return true;
}

std::vector<list_info*> player_playlist::search(const wchar_t* text, bool by_path, bool by_artist, bool by_title,
                                                bool by_album) {
    std::wstring_view wanted = or_empty(text);
    // Empty text finds nothing rather than everything.
    if (wanted.empty())
        return {};
    load();
    auto holds = [&](bool chosen, const std::wstring& field) {
        return chosen && contains_ignoring_case(field, wanted);
    };

    auto_sync sync(owner_.lock());
    std::vector<list_info*> found;
    for (int index = 0; index < entries_.size(); ++index) {
        list_info* entry = entries_.at(index);
        // One matching field among the chosen ones is enough. The result holds the list's own
        // entries, in row order, not copies.
        if (holds(by_path, entry->path) || holds(by_artist, entry->artist) || holds(by_title, entry->title) ||
            holds(by_album, entry->album))
            found.push_back(entry);
    }
    return found;
}

int player_playlist::count() {
    auto_sync sync(owner_.lock());
    return entries_.size();
}

int player_playlist::find_entry(const wchar_t* id) {
    auto_sync sync(owner_.lock());
    return entries_.find(or_empty(id));
}

const std::vector<list_info*>& player_playlist::get_entries() {
    auto_sync sync(owner_.lock());
    // The lock ends with this call but the reference lives on, so it may be used only while
    // nothing changes the list.
    return entries_.contiguous();
}

bool player_playlist::save(const wchar_t* path) {
    // Works on a copy of the pointers, so the file is written without the lock.
    return save_playlist(or_empty(path), loaded_entries());
}

list_info* player_playlist::entry_at(int index) {
    auto_sync sync(owner_.lock());
    // Takes the -1 of a failed find_entry as well and gives null for it, which remove relies on.
    return entries_.has(index) ? entries_.at(index) : nullptr;
}

double player_playlist::total_length() {
    auto_sync sync(owner_.lock());
    return entries_.total_length();
}

void player_playlist::set_name(const wchar_t* name) {
    name_ = or_empty(name);
}
