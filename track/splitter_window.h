// The track splitter: lists the tracks of a cue sheet with check boxes, and cuts the checked ones into new files
// without re-encoding, on a worker thread while a progress dialog is up. One window at most. UI thread only.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"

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
