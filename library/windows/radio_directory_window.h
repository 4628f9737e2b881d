// What the internet-radio directory windows share: a list of a directory's stations, fetched on a worker thread, which
// the user plays, adds to the playlist, copies or keeps as favourites. Each directory derives its own window from it.
// UI thread only, but for `fetch`, which runs on the worker.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/ui/list_ctrl.h"
#include "library/windows/library_window.h"

class fetch_progress_dialog;

// The longest search or genre that a directory is asked for.
inline constexpr int longest_search = 259;

struct station_column {
    const wchar_t* title;
    int width;
    int format = LVCFMT_LEFT;
};

// What a fetch asks for is read from the controls before it starts, the worker keeps to the directory's own members,
// and its result is shown on the UI thread when it has ended: the worker never waits for the window, so closing the
// window during a fetch only waits until the download gives up.
class radio_directory_window : public library_window {
public:
    radio_directory_window(const GUID& scope, const wchar_t* caption, std::span<const station_column> columns);
    ~radio_directory_window() override;

    void play();
    void add_to_playlist();

    virtual void find() = 0;
    virtual void refresh() = 0;

    // Enter is bound to find: a press that ran it does not reach the dialog as IDOK as well.
    bool pretranslate_message(MSG* message) override;

protected:
    list_ctrl& stations() const;

    // The UI thread reads the controls into the directory's members; the worker fetches into them; the UI thread
    // shows them.
    virtual void prepare() {}
    virtual void fetch(const std::atomic<bool>& stop) = 0;
    virtual void show_result() = 0;
    virtual void after_first_fetch() {}
    virtual void set_up_selectors() {}

    std::wstring search_text() const;

    // Below the list, since an empty list alone does not tell a failed fetch from an empty answer.
    void show_outcome(bool reached);

    // The rows of `show_result` reach the list after it returns, a slice at a time.
    void add_row(std::initializer_list<const std::wstring*> cells);

    // Fetches while the progress dialog shows. False when the window closed meanwhile. A fetch is refused while
    // another runs, which the user may have left by closing its progress dialog.
    bool start_fetch();

private:
    class fetch_thread;

    std::vector<std::wstring> selected_addresses() const;
    // The tracks of the selected stations. False when the window closed meanwhile: the object may then be gone.
    bool fetch_selected(std::vector<list_info>& tracks);
    void copy_address();
    void keep_as_favorites();
    void finish_fetch();
    void fill_rows();
    void show_menu();

    void on_create() override;
    void on_timer(UINT_PTR id) override;
    void on_destroy() override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_command(int id, int code) override;
    virtual void on_selector(int /*id*/) {}
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    const wchar_t* caption_;
    std::span<const station_column> columns_;
    std::unique_ptr<fetch_thread> worker_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> fell_silent_ = false; // the last fetch was given up for a silent server
    // Set from the start of a fetch until its last row is in the list.
    bool fetching_ = false;
    fetch_progress_dialog* progress_ = nullptr;
    std::vector<std::vector<std::wstring>> pending_rows_;
    std::size_t rows_filled_ = 0;
};
