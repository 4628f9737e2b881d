/*
 * Holds the library's tracks in memory, with an index by path that ignores case, and moves them to
 * and from an XML file. entries_ owns the records in order, while by_path_ only points to them, so
 * a change has to keep both in step. Public operations take lock_, and listeners are called while
 * it is held. Changes set modified_, without which save writes nothing. Reading a file and
 * scanning folders happen outside the lock; their results are then put in place under it. XML that
 * the reader does not know is kept and written back.
 */
#include "library/library_store.h"

#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "contracts/module.h"
#include "library/track_attributes.h"

#include <algorithm>

namespace {

// Folds A to Z only; the hash takes other characters as they are.
wchar_t folded(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

list_info record_of(const xml_element& element) {
    list_info record;
    record.path = element.text();
    read_track_attributes(element, record);
    return record;
}

void write_entry(xml_writer& out, const list_info& entry) {
    out.begin("path");
    write_track_attributes(out, entry);
    out.text(entry.path).end();
}

// Text is written ahead of the children, so an element that mixed the two comes back with its text
// first.
void write_kept(xml_writer& out, const kept_element& element) {
    out.begin(element.name);
    for (const auto& [name, value] : element.attributes)
        out.attribute(name, value);
    if (!element.text.empty())
        out.text(element.text);
    for (const kept_element& child : element.children)
        write_kept(out, child);
    out.end();
}

kept_element kept_of(const xml_element& element, std::vector<kept_element> children) {
    kept_element kept{std::string(element.name()), {}, element.text(), std::move(children)};
    for (const auto& attribute : element.attributes())
        kept.attributes.emplace_back(std::string(attribute.name), from_utf8(attribute.value));
    return kept;
}

// Reads the file in one pass. The watched folders are the "path" children of the root's first "folder" element,
// the entries those of its first "file" element; everything else is kept as it is. Children end before their
// parent, so each element finds its finished children one level deeper.
class library_file_reader {
public:
    std::vector<std::wstring> folders;
    std::vector<list_info> entries;
    std::vector<kept_element> kept, kept_in_folders, kept_in_files;

    void operator()(const xml_element& element) {
        int depth = element.depth();
        // Room is needed one level below this element: at depth 2 the vector must hold index 3,
        // hence four levels.
        if (static_cast<int>(pending_.size()) <= depth + 1)
            pending_.resize(depth + 2);
        std::vector<kept_element> children = std::move(pending_[depth + 1]);
        // Emptied so that the next sibling does not inherit these children.
        pending_[depth + 1].clear();

        if (depth == 0) {
            kept = std::move(children);
        } else if (depth == 1 && element.is("folder") && !folders_done_) {
            // The flag is set when the element ends, after its children, so paths of the first
            // folder element still count and those of a second are kept as unknown XML.
            folders_done_ = true;
            kept_in_folders = std::move(children);
        } else if (depth == 1 && element.is("file") && !entries_done_) {
            entries_done_ = true;
            kept_in_files = std::move(children);
        } else if (depth == 2 && element.is("path") && element.parent()->is("folder") && !folders_done_) {
            if (std::wstring folder = element.text(); !folder.empty())
                folders.push_back(std::move(folder));
        } else if (depth == 2 && element.is("path") && element.parent()->is("file") && !entries_done_) {
            if (list_info record = record_of(element); !record.path.empty())
                entries.push_back(std::move(record));
        } else if (depth >= 1) {
            pending_[depth].push_back(kept_of(element, std::move(children)));
        }
    }

private:
    // By depth, the finished elements whose parent has not ended yet.
    std::vector<std::vector<kept_element>> pending_;
    bool folders_done_ = false;
    bool entries_done_ = false;
};

} // namespace

// The folder itself does not count, and a separator must follow its name: "C:\Music\" is cut to 8
// characters, so "C:\Music\a.mp3" is inside, while "C:\Musical\a.mp3" has an 'a' at index 8 and is
// not. A folder made only of separators holds nothing.
bool folder_holds(std::wstring_view folder, std::wstring_view path) {
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.remove_suffix(1);
    return !folder.empty() && path.size() > folder.size() + 1 && starts_with_ignoring_case(path, folder) &&
           (path[folder.size()] == L'\\' || path[folder.size()] == L'/');
}

// FNV-1a over the folded characters. Paths that differ only in the case of A to Z must hash alike,
// or the index would miss them.
std::size_t library_store::path_hash::operator()(std::wstring_view path) const {
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : path)
        hash = (hash ^ static_cast<std::uint64_t>(folded(c))) * 1099511628211ull;
    // Mixes the upper half in, which a 32-bit size_t would otherwise cut off.
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool library_store::path_equal::operator()(const auto& a, const auto& b) const {
    return equal_ignoring_case(key(a), key(b));
}

library_store::library_store() = default;
library_store::~library_store() = default;

std::wstring library_store::default_file() {
    return join_path(join_path(folder_of(get_module_path()), L"library"), L"library.xml");
}

int library_store::lock() {
    return lock_.enter();
}

void library_store::unlock() {
    lock_.leave();
}

void library_store::add_listener(library_listener* listener) {
    auto_sync sync(lock_);
    // The bare pointer is kept, so the listener must live as long as the store may report to it.
    listeners_.push_back(listener);
}

// The index gives entries of equal path in no useful order, so the lowest order number picks the
// one added first. The caller holds the lock, and the pointer is good until that entry is erased.
library_store::stored_entry* library_store::find_first(std::wstring_view path) {
    auto [first, last] = by_path_.equal_range(path);
    stored_entry* found = nullptr;
    for (auto candidate = first; candidate != last; ++candidate)
        if (!found || (*candidate)->order < found->order)
            found = *candidate;
    return found;
}

// Order numbers only grow and entries go to the end, so entries_ stays sorted by them; remove
// relies on that.
library_store::stored_entry& library_store::append(list_info record) {
    auto& entry = entries_.emplace_back(new stored_entry{std::move(record), next_order_++});
    by_path_.insert(entry.get());
    return *entry;
}

void library_store::set_path(stored_entry& entry, std::wstring path) {
    // The index finds an entry by the path in its record, so it must come out before that path
    // changes and go back in afterwards. The search by address leaves other entries of the same
    // path alone.
    auto [first, last] = by_path_.equal_range(entry.record.path);
    by_path_.erase(std::find(first, last, &entry));
    entry.record.path = std::move(path);
    by_path_.insert(&entry);
}

void library_store::clear_entries() {
    by_path_.clear();
    entries_.clear();
}

void library_store::get_entries(std::vector<list_info>& entries) {
    auto_sync sync(lock_);
    entries.reserve(entries.size() + entries_.size());
    for (const auto& entry : entries_)
        entries.push_back(entry->record);
}

void library_store::refresh_all() {
    auto_sync sync(lock_);
    modified_ = true;
    for (const auto& entry : entries_)
        for (library_listener* listener : listeners_)
            listener->on_entry_updated(entry->record);
}

void library_store::update_entry(const list_info& track, bool) {
    auto_sync sync(lock_);
    modified_ = true;
    stored_entry* entry = find_first(track.path);
    if (!entry)
        return;
    // The path found may differ in case. set_path files the entry under the new spelling, and the
    // assignment then leaves the indexed path unchanged.
    set_path(*entry, track.path);
    entry->record = track;
    for (library_listener* listener : listeners_)
        listener->on_entry_updated(entry->record);
}

void library_store::rename_entry(const wchar_t* path, const wchar_t* new_path) {
    auto_sync sync(lock_);
    modified_ = true;
    stored_entry* entry = find_first(or_empty(path));
    if (!entry)
        return;
    list_info renamed = entry->record;
    renamed.path = or_empty(new_path);
    // Listeners hear of it while the store still holds the old record.
    for (library_listener* listener : listeners_)
        listener->on_entry_renamed(entry->record, renamed);
    set_path(*entry, renamed.path);
    entry->record = std::move(renamed);
}

void library_store::copy_entry(const wchar_t* path, const wchar_t* new_path) {
    auto_sync sync(lock_);
    modified_ = true;
    stored_entry* source = find_first(or_empty(path));
    if (!source)
        return;
    list_info copy = source->record;
    copy.path = or_empty(new_path);
    // The entries are held by pointer, so the source stays where it is.
    stored_entry& added = append(std::move(copy));
    for (library_listener* listener : listeners_)
        listener->on_entry_copied(source->record, added.record);
}

void library_store::remove(const wchar_t* path) {
    auto_sync sync(lock_);
    modified_ = true;
    stored_entry* entry = find_first(or_empty(path));
    if (!entry)
        return;
    list_info removed = entry->record;
    for (library_listener* listener : listeners_)
        listener->on_entry_removed(removed);
    // Out of the index first, since erasing from entries_ destroys the record.
    auto [first, last] = by_path_.equal_range(entry->record.path);
    by_path_.erase(std::find(first, last, entry));
    // Binary search by order number: with 0, 1, 3 and 4 left, 3 is found at position 2.
    auto position = std::lower_bound(entries_.begin(), entries_.end(), entry->order,
                                     [](const auto& held, std::uint64_t order) { return held->order < order; });
    entries_.erase(position);
}

std::optional<std::wstring> library_store::get_relative_path(const list_info& track) {
    auto_sync sync(lock_);
    const std::wstring& path = track.path;
    if (path.empty())
        return std::nullopt;
    // With D:\Music as the only folder, D:\Music\Rock\a.mp3 gives Rock\a.mp3. With several folders
    // the folder's own name is put in front, Music\Rock\a.mp3, which tells them apart.
    auto relative_to = [&](std::wstring_view folder, std::wstring_view inside) -> std::optional<std::wstring> {
        if (!folder_holds(folder, inside))
            return std::nullopt;
        std::wstring_view trimmed_folder = folder.substr(0, folder.find_last_not_of(L"\\/") + 1);
        std::wstring_view rest = inside.substr(trimmed_folder.size());
        if (folders_.size() == 1)
            return std::wstring(rest.substr(1));
        return std::wstring(file_name_of(trimmed_folder)) + std::wstring(rest);
    };
    // The path itself is tried against each folder before its container file is.
    for (std::wstring_view inside : {std::wstring_view(path), container_file_of(path)})
        for (const std::wstring& folder : folders_)
            if (auto relative = relative_to(folder, inside))
                return relative;
    return std::nullopt;
}

std::vector<std::wstring> library_store::get_watched_folders() {
    auto_sync sync(lock_);
    return folders_;
}

void library_store::set_modified() {
    auto_sync sync(lock_);
    modified_ = true;
}

void library_store::load() {
    std::wstring file = default_file();
    CreateDirectoryW(std::wstring(folder_of(file)).c_str(), nullptr);
    load(file);
}

// Replaces all that the store held; listeners are not told.
void library_store::load(const std::wstring& file) {
    library_file_reader reader;
    xml_read_result result = read_xml_file(file, std::ref(reader));

    auto_sync sync(lock_);
    clear_entries();
    for (list_info& record : reader.entries)
        append(std::move(record));
    folders_ = std::move(reader.folders);
    kept_ = std::move(reader.kept);
    kept_in_folders_ = std::move(reader.kept_in_folders);
    kept_in_files_ = std::move(reader.kept_in_files);
    file_ = file;
    file_is_broken_ = result == xml_read_result::broken;
    // What could be read of a damaged file takes its place, and the file itself is set aside.
    modified_ = file_is_broken_;
}

bool library_store::save() {
    auto_sync sync(lock_);
    if (!modified_ || file_.empty())
        return true;
    // The damaged file must be out of the way before it is replaced; if that fails, nothing is
    // written.
    if (file_is_broken_ && !set_file_aside(file_))
        return false;
    // Cleared at once, so that a retry after a failed commit does not set the file aside again.
    file_is_broken_ = false;

    xml_writer out(file_);
    out.begin("library");
    out.begin("folder");
    for (const std::wstring& folder : folders_)
        out.element("path", folder);
    for (const kept_element& element : kept_in_folders_)
        write_kept(out, element);
    out.end();
    out.begin("file");
    for (const auto& entry : entries_)
        write_entry(out, entry->record);
    for (const kept_element& element : kept_in_files_)
        write_kept(out, element);
    out.end();
    // These come after the store's own elements because the reader takes the first folder and file
    // elements, and a kept one may have the same name.
    for (const kept_element& element : kept_)
        write_kept(out, element);
    if (!out.commit())
        return false;
    modified_ = false;
    return true;
}

namespace {

// Whether one of `folders` is `folder` or holds it.
bool any_covers(const std::vector<std::wstring>& folders, const std::wstring& folder) {
    return std::ranges::any_of(folders, [&](const std::wstring& earlier) {
        return equal_ignoring_case(trimmed(earlier, L"\\/"), trimmed(folder, L"\\/")) || folder_holds(earlier, folder);
    });
}

} // namespace

bool library_store::rebuild(const std::vector<std::wstring>& folders) {
    // Lets one rebuild run at a time; a second call returns at once without scanning.
    if (rebuilding_.exchange(true))
        return false;

    // A folder is checked only against earlier ones. After D:\Music, D:\Music\Rock is left out; in
    // the opposite order both would stay and Rock's files be found twice, so parents have to come
    // first.
    std::vector<std::wstring> accepted;
    for (const std::wstring& folder : folders)
        if (!folder.empty() && !any_covers(accepted, folder))
            accepted.push_back(folder);

    std::wstring mask = core::build_openfolder_mask(false);
    std::vector<list_info> found;
    // The exit waits for the update, so once the program closes the update ends at its next file.
    bool given_up = false;
    for (const std::wstring& folder : accepted) {
        if ((given_up = stop_signal::is_program_closing()))
            break;
        std::vector<std::wstring> files;
        utility::find_files(folder.c_str(), mask.c_str(), files, true);
        for (const std::wstring& file : files) {
            if ((given_up = stop_signal::is_program_closing()))
                break;
            std::vector<list_info> records;
            if (core::add_file(file.c_str(), records))
                std::move(records.begin(), records.end(), std::back_inserter(found));
        }
    }

    {
        // One lock covers the whole exchange, so other threads see the old library or the new one,
        // never a mixture.
        auto_sync sync(lock_);
        for (library_listener* listener : listeners_)
            listener->on_cleared();
        // Entries outside every watched folder, such as copies made elsewhere, stay; the others are found anew.
        auto watched = [&](const list_info& entry) {
            // The folders watched until now count too, so a completed update also drops the
            // entries of a folder that was taken off the list.
            for (const auto* list : {&folders_, &accepted})
                for (const std::wstring& folder : *list)
                    for (std::wstring_view inside : {std::wstring_view(entry.path), container_file_of(entry.path)})
                        if (folder_holds(folder, inside))
                            return true;
            return false;
        };
        // An update given up replaces only the entries that it found anew, and keeps the folders watched before
        // beside the new ones, so that the next update settles the rest: nothing is lost.
        std::unordered_set<std::wstring_view, path_hash, path_equal> found_anew;
        if (given_up)
            for (const list_info& record : found)
                found_anew.insert(record.path);
        auto replaced = [&](const list_info& entry) {
            return watched(entry) && (!given_up || found_anew.contains(entry.path));
        };
        std::vector<list_info> kept;
        for (auto& entry : entries_)
            if (!replaced(entry->record))
                kept.push_back(std::move(entry->record));
        // The set holds views of the paths in found, whose records are moved away below.
        found_anew.clear();
        clear_entries();
        for (list_info& record : kept)
            append(std::move(record));
        for (list_info& record : found)
            append(std::move(record));
        if (given_up) {
            for (std::wstring& folder : accepted)
                if (!any_covers(folders_, folder))
                    folders_.push_back(std::move(folder));
        } else {
            folders_ = std::move(accepted);
        }
        modified_ = true;
    }
    rebuilding_ = false;
    return true;
}
