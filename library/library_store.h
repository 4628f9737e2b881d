// The library's one store of the tracks in the watched folders, kept in memory and in "library\library.xml" beside
// this library. Any thread may call it: every operation takes the store's recursive lock, and listeners are told on
// the caller's thread with that lock held. The file is read at start and written at exit; in between it exists only
// as the entries themselves, so memory and file never disagree.
#pragma once

#include "common/core/critsec.h"
#include "contracts/library.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// An element of the file that the store does not understand, kept so that it is written back as it was read.
struct kept_element {
    std::string name;
    std::vector<std::pair<std::string, std::wstring>> attributes;
    std::wstring text;
    std::vector<kept_element> children;
};

class library_store : public static_component<library> {
public:
    library_store();
    ~library_store();

    void get_entries(std::vector<list_info>& entries) override;
    void refresh_all() override;
    void update_entry(const list_info& track, bool) override;
    std::optional<std::wstring> get_relative_path(const list_info& track) override;
    int lock() override;
    void unlock() override;
    void rename_entry(const wchar_t* path, const wchar_t* new_path) override;
    void copy_entry(const wchar_t* path, const wchar_t* new_path) override;
    void remove(const wchar_t* path) override;
    void add_listener(library_listener* listener) override;

    // Replaces the store's content with that of `file`. A file that does not parse gives what could be read of it,
    // and is set aside when the store is next saved.
    void load(const std::wstring& file);
    void load();
    // Writes the file when anything changed since the load. False when it could not be written; the old file stays.
    bool save();

    std::vector<std::wstring> get_watched_folders();
    void set_modified();

    // Makes `folders` the watched folders, in order, leaving out any that an earlier one holds, and replaces the
    // entries below the old and the new watched folders by what `core::add_file` now makes of their audio files.
    // The folders are scanned before the lock is taken, so the store answers others while a scan runs. False, and
    // nothing changed, while another rebuild runs. Once the program closes the scan ends at its next file, and only
    // what it found by then replaces entries; the folders watched before stay watched beside the new ones.
    bool rebuild(const std::vector<std::wstring>& folders);

    static std::wstring default_file();

private:
    struct stored_entry {
        list_info record;
        std::uint64_t order; // rises along the entries
    };

    // Finds entries by path, whatever its ASCII case.
    struct path_hash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view path) const;
        std::size_t operator()(const stored_entry* entry) const { return (*this)(entry->record.path); }
    };
    struct path_equal {
        using is_transparent = void;
        static std::wstring_view key(std::wstring_view path) { return path; }
        static std::wstring_view key(const stored_entry* entry) { return entry->record.path; }
        bool operator()(const auto& a, const auto& b) const;
    };

    stored_entry* find_first(std::wstring_view path);
    stored_entry& append(list_info record);
    // For a change of the path, which keys the index.
    void set_path(stored_entry& entry, std::wstring path);
    void clear_entries();

    critsec lock_;
    std::vector<std::unique_ptr<stored_entry>> entries_;
    std::unordered_multiset<stored_entry*, path_hash, path_equal> by_path_;
    std::uint64_t next_order_ = 0;
    std::vector<library_listener*> listeners_;
    std::vector<std::wstring> folders_;
    // What the file held beside the folders and the entries: below the root, below "folder" and below "file".
    std::vector<kept_element> kept_, kept_in_folders_, kept_in_files_;
    std::wstring file_;
    bool file_is_broken_ = false;
    bool modified_ = false;
    std::atomic<bool> rebuilding_ = false;
};

// Whether `path` lies below `folder`, which holds it only as a whole component: C:\Music holds C:\Music\a.mp3, not
// C:\Musical\a.mp3 nor C:\Music itself. Letter case counts for ASCII letters only.
bool folder_holds(std::wstring_view folder, std::wstring_view path);
