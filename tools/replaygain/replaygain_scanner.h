// The ReplayGain scanner window: the files to measure, the scan options, and the scan, which a modal progress window
// carries out. The measured values go into the files' tags and into the entries of the playlist that the window came
// from. One window at most. UI thread only. A scan, the add menu and the help let messages through while they run,
// and those may close the window; the object then stays until the command has returned, and a scan in hand is
// cancelled.
#pragma once

#include "common/services/window_commands.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"
#include "shared/tool_windows/job_list.h"
#include "tools/replaygain/resource.h"

#include <string>
#include <vector>

class replaygain_scan;

class replaygain_scanner final : public only_window<replaygain_scanner, framed_dialog> {
public:
    // Does nothing while the window is open.
    static void open_window(const std::vector<list_info*>& selection);
    // Empties the four fields in the files' tags and zeroes them in the entries. Rows with "://" in their path
    // (streams, whose opening lets messages through while it connects) are left alone.
    static void remove_tags(const std::vector<list_info*>& selection);

    // The commands of the buttons and the actions. While a scan runs, the window takes only its closing.
    void run_command(void (replaygain_scanner::*command)());

    void show_help();
    void add_menu();
    void delete_rows();
    void scan();
    void request_close();

private:
    explicit replaygain_scanner(const std::vector<list_info*>& selection);

    void on_create() override;
    void on_destroy() override;
    void on_command(int id, int code) override;

    void show_values(std::size_t row, const list_info& values, bool album);
    void bring_values_into_view();
    void report(const replaygain_scan& finished, bool cancelled);
    void update_playlist(const std::vector<list_info>& measured, const std::vector<std::size_t>& written,
                         bool album) const;

    job_list entries_;
    std::wstring playlist_id_;
    bool scanning_ = false;
};

// The buttons and the actions, in the order of the actions.
inline constexpr window_command<replaygain_scanner> scanner_commands[] = {
    window_command<replaygain_scanner>::run<&replaygain_scanner::show_help>(IDC_SCAN_HELP, L"정규화 검사 도움말"),
    window_command<replaygain_scanner>::run<&replaygain_scanner::add_menu>(IDC_SCAN_ADD, L"정규화 검사 추가"),
    window_command<replaygain_scanner>::run<&replaygain_scanner::delete_rows>(IDC_SCAN_DELETE, L"정규화 검사 삭제"),
    window_command<replaygain_scanner>::run<&replaygain_scanner::scan>(IDC_SCAN, L"정규화 검사 실행"),
    window_command<replaygain_scanner>::run<&replaygain_scanner::request_close>(no_button, L"정규화 검사 닫기"),
};
