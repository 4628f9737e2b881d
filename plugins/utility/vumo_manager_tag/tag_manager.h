// The window "태그 관리 (고급)": the tracks chosen in the playlist, the four modes with their boxes, a preview, and
// a run that writes on a worker thread behind a progress window and then fires the completion event. One at most.
// UI thread, but for the worker, which only writes files and hands its results back. The preview, the help and the run
// let messages through, and those may close the window; the object then stays until the command has returned, and a
// run still ends with the playlist and the library following the files.
#pragma once

#include "common/services/window_commands.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/event_def.h"
#include "plugins/utility/vumo_manager_tag/resource.h"
#include "plugins/utility/vumo_manager_tag/tag_edits.h"

#include <string>
#include <vector>

inline constexpr GUID tag_edit_done_event_id = make_guid("{632916E8-8AD7-48AA-9889-E8B71136DA5D}");
inline constexpr GUID tag_manager_scope = make_guid("{40A75AF9-2FE7-4927-BE6B-46C92C2988D4}");

class tag_manager final : public only_window<tag_manager, framed_dialog> {
public:
    // Does nothing while the window is open.
    static void open_window(const std::vector<list_info*>& selection);

    // The commands, for the buttons and the actions through `run_command`.
    void show_help();
    void preview();
    void run_edits();

private:
    explicit tag_manager(std::vector<list_info> records);

    void on_create() override;
    void on_command(int id, int code) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    tag_mode mode() const;
    tag_texts texts() const;
    void enable_boxes();
    void show_files();
    void load_settings();
    void store_settings() const;
    void remember_formats();
    void fire_done_event();
    void report(tag_mode mode, const std::vector<list_info>& originals, const std::vector<applied_edit>& applied,
                const std::vector<std::wstring>& unmatched);

    std::vector<list_info> records_;
    std::wstring playlist_key_;
};

// The buttons and the actions, in the order of the actions; Enter runs the edits too.
inline constexpr window_command<tag_manager> tag_manager_commands[] = {
    window_command<tag_manager>::run<&tag_manager::show_help>(IDC_SHOW_HELP, L"태그 고급 편집 도움말"),
    window_command<tag_manager>::run<&tag_manager::preview>(IDC_PREVIEW, L"태그 고급 편집 미리보기"),
    window_command<tag_manager>::run<&tag_manager::run_edits>(IDC_RUN, L"태그 고급 편집 실행"),
    window_command<tag_manager>::action(L"태그 편집창 닫기",
                                        [] {
                                            if (tag_manager* window = tag_manager::open_one())
                                                PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
                                        }),
    window_command<tag_manager>::run<&tag_manager::run_edits>(IDOK),
};
