// The convert and CD-rip window: a list of jobs (files and CD tracks), the options of a run, and the run itself, which
// a modal progress window carries out. One window at most. UI thread only. A run, the file and folder dialogs, the
// settings pages, the help and the playlist menu let messages through while they run, and those may close the window;
// the object then stays until the command has returned, and a run in hand is cancelled.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"
#include "shared/tool_windows/job_list.h"
#include "tools/convert/convert_run.h"

#include <optional>
#include <vector>

class convert_window final : public framed_dialog, public only_window<convert_window> {
public:
    // Does nothing while the window is open.
    static void open_window(const std::vector<list_info*>& selection);

    // The commands of the buttons and the actions. While a run goes on, the window takes only its closing.
    void run_command(void (convert_window::*command)());

    void choose_folder();
    void encoder_settings();
    void dsp_settings();
    void add_menu();
    void delete_rows();
    void move_up();
    void move_down();
    void show_help();
    void run_conversion();
    void request_close();

    // The settings of a run from the controls, or nothing after a refusal that the user has been told of.
    std::optional<convert_settings> settings_for_run();

private:
    explicit convert_window(const std::vector<list_info*>& selection);

    void on_create() override;
    void on_destroy() override;
    void on_closed() override;
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void playlist_menu();
    // Up for a negative step, down for a positive one; the moved rows stay selected.
    void move_selection(int step);
    void show_silence_settings();

    void set_mode_controls();
    void read_settings();
    void write_settings() const;

    job_list jobs_;
    bool running_ = false;
};
