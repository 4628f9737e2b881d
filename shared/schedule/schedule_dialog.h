// The dialog in which a scheduled saving or broadcast gets its start, its end and whether its window closes at the
// end. The library supplies the template (with the control ids below) and its texts; the dialog checks the times
// and offers the completion event to the power manager. UI thread.
#pragma once

#include "common/ui/framed_dialog.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

struct schedule_times {
    std::time_t start = 0;
    std::time_t end = 0;
    bool close_window = false;
    // Read and shown only where the template has the check box play_box.
    bool play = false;
};

struct schedule_dialog_setup {
    unsigned template_id;
    HINSTANCE library;
    const wchar_t* caption_new;
    const wchar_t* caption_edit;
    GUID completion_event;
    // The times of an existing entry; nullopt for a new one.
    std::optional<schedule_times> existing;
    // Removes the existing entry.
    std::function<void()> cancel_entry;
    // When set, takes the checked times or refuses them with a message, and the dialog stays open.
    std::function<bool(const schedule_times&, std::wstring& message)> accept;
};

class schedule_dialog final : public framed_dialog {
public:
    static constexpr int start_date = 1059, start_hour = 1061, start_hour_spin = 1062, start_minute = 1063,
                         start_minute_spin = 1064, end_date = 1065, end_hour = 1067, end_hour_spin = 1068,
                         end_minute = 1069, end_minute_spin = 1070, close_box = 1075, play_box = 1076,
                         power_button = 1074, ok_button = 1072, cancel_button = 1073, cancel_entry_button = 1077;

    explicit schedule_dialog(schedule_dialog_setup setup);

    // IDOK with `times` set, or with `cancelled` after the entry was removed; IDCANCEL otherwise.
    int run_dialog(HWND owner) { return run(owner); }
    schedule_times times;
    bool cancelled = false;

private:
    void on_create() override;
    void on_command(int id, int code) override;

    void show_time(int date, int hour, int minute, std::time_t moment);
    // Empty, with the reason said, when the hour or the minute is not one of the clock's.
    std::optional<std::time_t> time_of(int date, int hour, int minute) const;
    void confirm();

    schedule_dialog_setup setup_;
};
