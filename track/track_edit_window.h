// The cue-sheet editor: loads an audio file or a cue sheet, lists its tracks, and moves, splits and merges them, edits
// their texts, cuts a recording at its silences, plays a track, and saves the result as a cue sheet. Every change is
// written at once to a working sheet beside the audio, from which the preview plays and the splitter cuts.
// One window at most. UI thread only; the preview thread reports by posted messages.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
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
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_timer(UINT_PTR id) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void on_preview_start() override;
    void on_preview_end() override;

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
    file_offsets first_starts_; // of the loaded sheet's audio files
    std::unique_ptr<track_preview_player> preview_;
    std::unique_ptr<preview_output> preview_sink_;
    bool dragging_position_ = false;
};
