/*
 * Records what the players report and supplies the data that the playlist tests work on. A journal
 * for each player turns every listener call into a line of text, and taking the reports returns
 * those lines and empties the journal. A substitute list view keeps its selection and scroll
 * position in a shared variable that tests can read. The other helpers write toy files, fill lists
 * and reduce entries to short strings for comparison. Message boxes are noted and closed by a
 * timer, so that no test waits for a user.
 */
#include "tests/playlist/support.h"

#include "common/core/paths.h"
#include "contracts/player_listener.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/view_source.h"
#include "tests/kit/toy_tag.h"

#include <mutex>

namespace {

class journal : public static_component<player_listener> {
public:
    explicit journal(int player_id) : player_id_(player_id) {}

    // Reading and emptying happen under one lock, so a line reported meanwhile by another thread
    // lands in this batch or the next, never in both or neither.
    texts take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

    int get_player_id() override { return player_id_; }
    void on_volume(unsigned volume) override { note(L"volume %u", volume); }
    void on_mute(bool muted) override { note(L"mute %d", muted); }
    void on_seek(double position) override { note(L"seek %g", position); }
    void on_play(const list_info& track) override { note(L"play %s", track.title); }
    void on_stop(const list_info& track) override { note(L"stop %s", track.title); }
    void on_pause(const list_info& track, bool paused) override { note(L"pause %s %d", track.title, paused); }
    void on_next(const list_info& track) override { note(L"next %s", track.title); }
    void on_previous(const list_info& track) override { note(L"previous %s", track.title); }
    void on_track_added(list_info* entry) override {
        // The line is written and the lock released before the hook runs. The hook may therefore
        // cause further reports on the same thread, which would otherwise block on the mutex.
        note(L"added %s", entry->title);
        if (when_track_added)
            when_track_added();
    }
    void on_track_inserted(int index, list_info* entry) override { note(L"inserted %d %s", index, entry->title); }
    void on_track_deleted(int index) override { note(L"deleted %d", index); }
    void on_list_sorted() override { note(L"sorted"); }
    void on_track_info_updated(list_info* entry) override { note(L"updated %s", entry->title); }
    void on_playlist_added(playlist* list) override { note(L"new list %s", list->get_name()); }
    void on_playlist_deleted(playlist* list) override { note(L"deleted list %s", list->get_name()); }
    void on_playing_playlist_changed(playlist* list) override { note(L"playing list %s", list->get_name()); }
    void on_active_playlist_changed(playlist* list) override {
        note(L"showing %s of %d", list->get_name(), list->count());
        // Selection and scroll position belong to the list shown before, so they start afresh for
        // the new one.
        shown = {};
    }
    void on_playlist_moved_forward(playlist* list) override { note(L"forward %s", list->get_name()); }
    void on_playlist_moved_backward(playlist* list) override { note(L"backward %s", list->get_name()); }
    void on_queue_changed(const std::vector<list_info*>& queue, const std::vector<playlist*>& owners) override {
        // Both vectors run in parallel: the owner at an index is the playlist of the entry at that
        // index.
        EXPECT_EQ(queue.size(), owners.size());
        note(L"queue [%s]", titles_of(queue));
    }

private:
    void note(const wchar_t* format, const auto&... arguments) {
        std::lock_guard lock(mutex_);
        lines_.push_back(format_wide(format, arguments...));
    }

    int player_id_;
    std::mutex mutex_;
    texts lines_;
};

// Only the selection and the top row are kept; the other queries answer as an empty view would.
class list_view : public static_component<view_source> {
    bool is_main_list() override { return true; }
    void get_selected_indices(std::vector<int>& rows) override { rows = shown.selected_rows; }
    // Rows are appended and the flag is ignored, so selecting the same row twice would show up as
    // two entries.
    void select(int row, bool) override { shown.selected_rows.push_back(row); }
    int get_top_index() override { return shown.top_row; }
    void set_top_index(int row) override { shown.top_row = row; }

    int get_count() override { return 0; }
    void get_selected_data(std::vector<list_info*>&) override {}
    int get_selected_count() override { return 0; }
    void ensure_visible(int) override {}
    int get_count_per_page() override { return 0; }
    data_object* create_data_object(const std::vector<list_info>&) override { return nullptr; }
};

// The array is indexed by player id, so its order has to match the values of the two ids.
static_component_registrar<journal> journals[] = {static_component_registrar<journal>(main_player_id),
                                                  static_component_registrar<journal>(mini_player_id)};
static_component_registrar<list_view> view;
factory_component_registrar<kit::toy_tag> toy_tags;

// Runs as a timer callback, which the message loop of an open box also dispatches. That is how a
// box can be closed while the code that opened it is still waiting for the answer.
void CALLBACK close_message_box(HWND, UINT, UINT_PTR, DWORD) {
    constexpr int message_text_id = 0xFFFF;
    HWND box = FindWindowW(L"#32770", L"VuMo Player");
    // A box that is not there or not yet visible is left for the next tick.
    if (!box || !IsWindowVisible(box))
        return;
    wchar_t text[300];
    GetDlgItemTextW(box, message_text_id, text, std::size(text));
    // The text has to be read before the box is closed. Ending it with IDOK gives the waiting code
    // the same answer as a click on OK.
    message_boxes::seen.push_back(text);
    EndDialog(box, IDOK);
}

} // namespace

texts take_reports(int player_id) {
    return journals[player_id].get_component()->take();
}

std::wstring toy_track(const std::wstring& name, const std::string& fields) {
    // A name may contain folders: "music\\a" makes a file in that folder with the title "a".
    return kit::temp_file(name + L".toy", "TITLE=" + to_utf8(file_name_of(name)) + "\n" + fields);
}

void add_tracks(playlist& list, std::wstring_view letters) {
    // A failed assertion leaves only this helper; the calling test goes on with the rows added so
    // far.
    for (wchar_t letter : letters)
        ASSERT_TRUE(list.add(toy_track({letter}).c_str()));
}

void add_records(playlist& list, std::vector<list_info> records) {
    // Pointers are taken once the vector is complete, so they stay valid during the call. The
    // records vanish on return. No files are read, so the paths need not exist.
    std::vector<list_info*> pointers;
    for (list_info& record : records)
        pointers.push_back(&record);
    list.add_entries(pointers);
}

std::wstring id_at(playlist& list, int row) {
    // The id is returned as a copy, so it stays readable while the entry it came from is being
    // removed.
    return list.entry_at(row)->entry_id;
}

texts column(playlist& list, std::wstring list_info::*field) {
    texts values;
    for (list_info* entry : list)
        values.push_back(entry->*field);
    return values;
}

std::wstring titles_of(const std::vector<list_info*>& entries) {
    std::wstring titles;
    for (list_info* entry : entries)
        titles += entry->title;
    return titles;
}

// Looks for a box every 20 milliseconds. The callback needs a message loop to run, so it cannot
// add a text before the old ones are cleared.
message_boxes::message_boxes() : timer_(SetTimer(nullptr, 0, 20, close_message_box)) {
    seen.clear();
}

message_boxes::~message_boxes() {
    KillTimer(nullptr, timer_);
}
