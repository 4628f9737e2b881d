// The window "음악방송 저장": a station address, a folder and a file name, started and stopped by the user; it shows
// the time and size saved and connects again after errors when asked to, each time into a new file. Any number may
// be open. UI thread; each connection is made on a thread of its own, so that the window goes on answering while a
// station keeps it waiting, and the ripper's receive loop runs on its own thread too.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/listed_window.h"
#include "plugins/utility/vumo_ripper/stream_ripper.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

inline constexpr GUID ripper_scope = make_guid("{ED57F676-FE2B-4CC3-BCF9-487FCEF71FC5}");

class ripper_window final : public listed_window<ripper_window, framed_dialog> {
public:
    // Opens a new window, not started.
    static void open_window(const std::wstring& initial_url);
    // The window of a schedule entry: started by the scheduler, or only shown for the menu.
    static void start_scheduled(const std::wstring& schedule_id);
    static void show_scheduled(const std::wstring& schedule_id);
    // Ends the saving of the entry's window; false when none is open.
    static bool stop_scheduled(const std::wstring& schedule_id, bool close_window);
    // The window that has the focus, or null.
    static ripper_window* active_one();
    // As the player closes, once its windows have gone: one short wait for all the connections given up, in which
    // they close what they made. A connection still looking up its station's host name may stay longer, and keeps the
    // library loaded until it ends.
    static void let_connections_end();

    void choose_folder();
    void show_help();
    void start_or_stop();

private:
    ripper_window(std::wstring initial_url, std::wstring schedule_id);
    static ripper_window* find(const std::wstring& schedule_id);
    static ripper_window* create_window(const std::wstring& initial_url, const std::wstring& schedule_id);

    // False when a field is refused, or when the window closed while a list address was fetched: the object may then
    // be gone, and the caller must not touch it.
    bool check_fields();
    void put_on_schedule();
    struct ripper_schedule_entry entry_of_fields() const;

    void on_create() override;
    void on_command(int id, int code) override;
    void on_timer(UINT_PTR id) override;
    void on_cancel() override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    // False as `check_fields` is.
    bool start();
    void stop();
    void tick();
    void begin_connect();
    void on_connected();
    void end_connect(bool window_stays);
    void next_address();
    void close_ripper(bool window_stays = true);
    void set_saving(bool saving);
    void set_status(const std::wstring& text);
    void load_settings();
    void store_settings() const;

    std::wstring initial_url_;
    std::wstring schedule_id_;
    std::vector<std::wstring> urls_;
    std::size_t url_index_ = 0;
    std::wstring target_base_;
    bool retry_ = true;
    bool want_metadata_ = true;
    bool saving_ = false;
    std::time_t start_time_ = std::time(nullptr);
    std::unique_ptr<stream_ripper> ripper_;
    struct connect_attempt;
    std::shared_ptr<connect_attempt> connecting_;
    // What this saving has put into files, over all its connections, and why it has saved nothing if so.
    std::int64_t saved_bytes_ = 0;
    std::wstring nothing_saved_because_;
};
