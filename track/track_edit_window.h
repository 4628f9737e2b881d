// The cue-sheet editor: loads an audio file or a cue sheet, lists its tracks, and moves, splits and merges them, edits
// their texts, cuts a recording at its silences, plays a track, and saves the result as a cue sheet. Every change is
// written at once to a working sheet beside the audio, from which the preview plays and the splitter cuts.
// One window at most. UI thread only; the preview thread reports by posted messages.
#pragma once

#include "common/services/window_commands.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "track/resource.h"
#include "track/track_edits.h"
#include "track/track_preview_player.h"
#include "track/track_sheet_writer.h"

#include <memory>
#include <string>

class track_edit_window final : public only_window<track_edit_window, framed_dialog>, private preview_listener {
public:
    // Does nothing while the window is open.
    static void open_window(const std::wstring& initial_path);

    void open_file();
    void reset_silence_settings();
    void split_by_silence();
    void play_or_pause();
    void play();
    void pause();
    void stop_preview();
    void jump_back();
    void jump_forward();
    void split_at_position();
    void apply_times();
    void apply_tag();
    void merge_next_main();
    void merge_next_sub();
    void show_help();
    void undo();
    void redo();
    void reset_to_initial();
    void clear_history();
    void save_cue_sheet();
    void extract_tracks();
    void request_close();

    // The sheet that the editor keeps beside the audio while it is open.
    std::wstring working_sheet() const;

private:
    explicit track_edit_window(std::wstring initial_path);

    void on_create() override;
    void on_destroy() override;
    // Escape, the close button and the close action: edits that were not saved are not let go without asking.
    void on_cancel() override;
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_timer(UINT_PTR id) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void on_preview_start() override;
    void on_preview_end() override;

    // Whether the tracks differ from those of the user's files: as loaded, or as last saved.
    bool has_unsaved_edits() const;
    // True when nothing unsaved would be lost, or the user saved it or chose to let it go.
    bool may_let_go_of_edits();
    bool save_sheet();
    void jump(double seconds);
    // Shows the text; false, for the caller to stop.
    bool tell(const wchar_t* text) const;
    // Whether a file is open and, where asked, a row chosen; says what is missing otherwise.
    bool has_tracks(bool needs_row) const;
    void merge_next(bool keep_first);
    void load(const std::wstring& path);
    track_list load_tracks(const std::wstring& path, std::vector<std::wstring>& file_names);
    void write_working_sheet(const std::vector<std::wstring>& file_names, bool utf8);
    void reload_working_sheet();
    void commit(track_list changed);
    // Nothing for no change.
    void commit_and_select(std::optional<track_list> changed, int row);
    void show_rows();
    void show_selected(int row);
    int selected_row() const;
    void select_row(int row);
    void show_playing(bool playing);
    void end_preview();
    void load_settings();
    void save_settings() const;

    std::wstring initial_path_;
    std::wstring working_folder_;
    track_history history_;
    track_list as_saved_;
    file_offsets first_starts_; // of the loaded sheet's audio files
    std::unique_ptr<track_preview_player> preview_;
    std::unique_ptr<preview_output> preview_sink_;
    bool dragging_position_ = false;
    bool asking_ = false;
};

// The buttons and the actions, in the order of the actions; the buttons of their own follow.
inline constexpr window_command<track_edit_window> track_edit_commands[] = {
    window_command<track_edit_window>::run<&track_edit_window::open_file>(IDC_EDIT_OPEN, L"트랙 편집 파일 열기"),
    window_command<track_edit_window>::run<&track_edit_window::reset_silence_settings>(IDC_SILENCE_DEFAULTS,
                                                                                       L"트랙 편집 무음 분리 리셋"),
    window_command<track_edit_window>::run<&track_edit_window::split_by_silence>(IDC_SPLIT_SILENCE,
                                                                                 L"트랙 편집 무음으로 분리하기"),
    window_command<track_edit_window>::run<&track_edit_window::play_or_pause>(no_button, L"트랙 편집 재생 / 일시 정지"),
    window_command<track_edit_window>::run<&track_edit_window::stop_preview>(IDC_STOP, L"트랙 편집 정지"),
    window_command<track_edit_window>::run<&track_edit_window::jump_back>(IDC_BACK, L"트랙 편집 5초 앞"),
    window_command<track_edit_window>::run<&track_edit_window::jump_forward>(IDC_FORWARD, L"트랙 편집 5초 뒤"),
    window_command<track_edit_window>::run<&track_edit_window::split_at_position>(IDC_SPLIT_HERE,
                                                                                  L"트랙 편집 선택된 트랙 분할"),
    window_command<track_edit_window>::run<&track_edit_window::apply_times>(IDC_APPLY_TIMES,
                                                                            L"트랙 편집 선택된 트랙 고급 저장"),
    window_command<track_edit_window>::run<&track_edit_window::apply_tag>(IDC_APPLY_TAG, L"트랙 편집 태그 저장"),
    window_command<track_edit_window>::run<&track_edit_window::merge_next_main>(IDC_MERGE_MAIN,
                                                                                L"트랙 편집 트랙 병합(주)"),
    window_command<track_edit_window>::run<&track_edit_window::merge_next_sub>(IDC_MERGE_SUB,
                                                                               L"트랙 편집 트랙 병합(부)"),
    window_command<track_edit_window>::run<&track_edit_window::show_help>(IDC_EDIT_HELP, L"트랙 편집 도움말"),
    window_command<track_edit_window>::run<&track_edit_window::undo>(IDC_UNDO, L"트랙 편집 되돌리기"),
    window_command<track_edit_window>::run<&track_edit_window::redo>(IDC_REDO, L"트랙 편집 다시실행"),
    window_command<track_edit_window>::run<&track_edit_window::reset_to_initial>(IDC_RESET,
                                                                                 L"트랙 편집 초기 상태로 가기"),
    window_command<track_edit_window>::run<&track_edit_window::clear_history>(IDC_CLEAR_HISTORY,
                                                                              L"트랙 편집 히스토리 지우기"),
    window_command<track_edit_window>::run<&track_edit_window::save_cue_sheet>(IDC_SAVE_SHEET,
                                                                               L"트랙 편집 큐시트 저장"),
    window_command<track_edit_window>::run<&track_edit_window::extract_tracks>(IDC_EDIT_EXTRACT, L"트랙 편집 추출하기"),
    window_command<track_edit_window>::run<&track_edit_window::request_close>(no_button, L"트랙 편집 닫기"),
    window_command<track_edit_window>::run<&track_edit_window::play>(IDC_PLAY),
    window_command<track_edit_window>::run<&track_edit_window::pause>(IDC_PAUSE),
};
