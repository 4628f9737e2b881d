// The track splitter: lists the tracks of a cue sheet with check boxes, and cuts the checked ones into new files
// without re-encoding, on a worker thread while a progress dialog is up. One window at most. UI thread only.
#pragma once

#include "common/services/window_command_table.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"
#include "track/resource.h"

#include <string>
#include <vector>

class splitter_window final : public only_window<splitter_window, framed_dialog> {
public:
    // Does nothing while the window is open. `locked` keeps the sheet that it is given.
    static void open_window(const std::wstring& initial_path, bool locked);

    void choose_sheet();
    void choose_folder();
    void check_every_row();
    void uncheck_every_row();
    void show_help();
    void extract();
    void request_close();

private:
    splitter_window(std::wstring initial_path, bool locked);

    void on_create() override;
    void on_destroy() override;
    void on_cancel() override;
    void on_command(int id, int code) override;

    void check_all(bool checked);
    void load(const std::wstring& path);
    std::wstring validated_format() const;
    void read_settings();
    void write_settings() const;

    std::wstring initial_path_;
    bool locked_;
    bool extracting_ = false;
    std::vector<list_info> tracks_;
};

// The buttons and the actions, in the order of the actions.
inline constexpr window_command<splitter_window> splitter_commands[] = {
    window_command<splitter_window>::run<&splitter_window::choose_sheet>(IDC_CHOOSE_SHEET, L"트랙 추출 파일 열기"),
    window_command<splitter_window>::run<&splitter_window::choose_folder>(IDC_CHOOSE_FOLDER, L"트랙 추출 폴더 열기"),
    window_command<splitter_window>::run<&splitter_window::check_every_row>(IDC_CHECK_ALL, L"트랙 추출 전체 선택"),
    window_command<splitter_window>::run<&splitter_window::uncheck_every_row>(IDC_UNCHECK_ALL, L"트랙 추출 선택 해제"),
    window_command<splitter_window>::run<&splitter_window::show_help>(IDC_SHOW_HELP, L"트랙 추출 도움말"),
    window_command<splitter_window>::run<&splitter_window::extract>(IDC_EXTRACT, L"트랙 추출 시작"),
    window_command<splitter_window>::run<&splitter_window::request_close>(no_button, L"트랙 추출 닫기"),
};
