// The convert and CD-rip window: a list of jobs (files and CD tracks), the options of a run, and the run itself, which
// a modal progress window carries out. One window at most. UI thread only. A run, the file and folder dialogs, the
// settings pages, the help and the playlist menu let messages through while they run, and those may close the window;
// the object then stays until the command has returned, and a run in hand is cancelled.
#pragma once

#include "common/services/window_command_table.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"
#include "shared/tool_windows/job_list.h"
#include "tools/convert/convert_run.h"
#include "tools/convert/resource.h"

#include <optional>
#include <vector>

class convert_window final : public only_window<convert_window, framed_dialog> {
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
    void show_silence_settings();
    void show_help();
    void run_conversion();
    void request_close();

    // The settings of a run from the controls, or nothing after a refusal that the user has been told of.
    std::optional<convert_settings> settings_for_run();

private:
    explicit convert_window(const std::vector<list_info*>& selection);

    void on_create() override;
    void on_destroy() override;
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void playlist_menu();
    // Up for a negative step, down for a positive one; the moved rows stay selected.
    void move_selection(int step);

    void set_mode_controls();
    void read_settings();
    void write_settings() const;

    job_list jobs_;
    bool running_ = false;
};

// The buttons and the actions, in the order of the actions.
inline constexpr window_command<convert_window> convert_commands[] = {
    window_command<convert_window>::run<&convert_window::choose_folder>(IDC_CHOOSE_FOLDER, L"변환 폴더 열기"),
    window_command<convert_window>::run<&convert_window::encoder_settings>(IDC_ENCODER_SETTINGS, L"변환 인코더 설정"),
    window_command<convert_window>::run<&convert_window::dsp_settings>(IDC_DSP_SETTINGS, L"변환 DSP 설정"),
    window_command<convert_window>::run<&convert_window::add_menu>(IDC_ADD, L"변환 추가"),
    window_command<convert_window>::run<&convert_window::delete_rows>(IDC_DELETE, L"변환 삭제"),
    window_command<convert_window>::run<&convert_window::move_up>(IDC_UP, L"변환 위로"),
    window_command<convert_window>::run<&convert_window::move_down>(IDC_DOWN, L"변환 아래로"),
    window_command<convert_window>::run<&convert_window::show_help>(IDC_SHOW_HELP, L"변환 도움말"),
    window_command<convert_window>::run<&convert_window::run_conversion>(IDC_RUN, L"변환 실행"),
    window_command<convert_window>::run<&convert_window::request_close>(no_button, L"변환 닫기"),
    window_command<convert_window>::run<&convert_window::show_silence_settings>(IDC_SILENCE_SETTINGS),
};
