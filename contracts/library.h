// The store of the tracks in the user's watched folders. An entry is known by its path, whatever its case.
// Each operation holds the store's lock, so that any thread may call it.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <optional>
#include <vector>

// Called on the thread that changed the store, with its lock held.
class library_listener {
public:
    virtual void on_entry_updated(const list_info& entry) = 0;
    virtual void on_entry_renamed(const list_info& entry, const list_info& renamed) = 0;
    virtual void on_entry_copied(const list_info& source, const list_info& copy) = 0;
    virtual void on_entry_removed(const list_info& entry) = 0;
    virtual void on_cleared() = 0;

protected:
    ~library_listener() = default;
};

class library : public component {
public:
    static constexpr GUID kind = make_guid("{34CDE41B-097A-40BD-AB2D-F45238267886}");

    // Appends a copy of every entry.
    virtual void get_entries(std::vector<list_info>& entries) = 0;
    // Tells the listeners of every entry again.
    virtual void refresh_all() = 0;
    // Gives the entry of the same path the values of `track`. The flag has no effect.
    virtual void update_entry(const list_info& track, bool) = 0;
    // The path below the watched folder that holds the track, if one does.
    virtual std::optional<std::wstring> get_relative_path(const list_info& track) = 0;
    // Make several operations one step. The lock is re-entrant; `lock` returns its depth.
    virtual int lock() = 0;
    virtual void unlock() = 0;
    virtual void rename_entry(const wchar_t* path, const wchar_t* new_path) = 0;
    virtual void copy_entry(const wchar_t* path, const wchar_t* new_path) = 0;
    virtual void remove(const wchar_t* path) = 0;
    // The listener is never removed.
    virtual void add_listener(library_listener* listener) = 0;
};
