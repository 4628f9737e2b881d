// A playlist of a player, guarded by that player's lock.
//
// A list of an earlier run stays in its stored file until it is first shown, searched, changed or saved.
#pragma once

#include "contracts/playlist.h"
#include "playlist/entry_sequence.h"

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <utility>

class player;

inline constexpr const wchar_t* default_playlist_name = L"기본 재생 목록";

class player_playlist : public playlist, public std::enable_shared_from_this<player_playlist> {
public:
    // A new, empty list.
    player_playlist(player& owner, std::wstring name);
    // The list that an earlier run stored under this id.
    player_playlist(player& owner, std::wstring name, std::wstring id);

    position begin() override;
    position end() override;

    bool add(const wchar_t* path) override;
    list_report take_list_report() override { return std::exchange(list_report_, {}); }
    int insert_entry(int index, const list_info* record) override;
    int insert_path(int index, const wchar_t* path) override;
    void add_entries(const std::vector<list_info*>& records) override;
    void insert_entries(int index, const std::vector<list_info*>& records) override;
    bool swap(int first, int second) override;
    bool add_folder(const wchar_t* folder, const wchar_t* mask, bool recursive) override;
    std::vector<added_path> add_each(const std::vector<std::wstring>& paths) override;
    void update_entry(const wchar_t* id, const list_info& record) override;

    bool remove(const wchar_t* id) override;
    void clear() override;
    void remove_duplicates() override;
    void remove_missing() override;

    position locate_entry(const wchar_t* id) override;
    bool sort(sort_key key, const wchar_t* format) override;
    bool sort_selection(std::vector<int> indexes, sort_key key, const wchar_t* format) override;
    std::vector<list_info*> search(const wchar_t* text, bool by_path, bool by_artist, bool by_title,
                                   bool by_album) override;

    int count() override;
    int find_entry(const wchar_t* id) override;
    const std::vector<list_info*>& get_entries() override;
    bool save(const wchar_t* path) override;
    list_info* entry_at(int index) override;
    bool is_busy() override { return bulk_adds_ > 0; }
    double total_length() override;

    void set_name(const wchar_t* name) override;
    const wchar_t* get_name() override { return name_.c_str(); }
    const wchar_t* get_id() override { return id_.c_str(); }

    // As `add_entries`, for a list that is not on show: tells no listener.
    void append_entries(const std::vector<list_info*>& records);
    // Reads the stored file, once. Safe on any thread.
    void load();
    // Writes the stored file if the list has changed. False when the changes could not be kept.
    bool store();
    void delete_stored_file();
    // Empties the list for good, as it leaves its player. A bulk add that is under way adds no more.
    void discard();

    // What the view showed when the list was last on show. UI thread only.
    struct {
        std::vector<int> selected_rows;
        int top_row = 0;
    } view;

private:
    class bulk_add;
    enum class listeners { told, not_told };

    void append_copies(std::vector<list_info*> records, listeners report);
    void append(list_info entry, listeners report = listeners::told);
    int insert(int index, std::vector<list_info> entries);
    std::vector<list_info*> loaded_entries();
    void remove_entries(std::span<list_info* const> doomed);
    bool sort_rows(const std::vector<int>& rows, sort_key key, const wchar_t* format);

    player& owner_;
    std::wstring name_;
    const std::wstring id_;
    entry_sequence entries_;
    std::atomic<int> bulk_adds_ = 0;
    std::atomic<bool> loaded_;
    bool changed_ = false;
    bool discarded_ = false;
    list_report list_report_;
    // The stored file holds something that could not be read, and must not be written over.
    bool stored_file_unread_ = false;
};

// Where the stored files of all playlists lie.
std::wstring stored_playlist_folder();
