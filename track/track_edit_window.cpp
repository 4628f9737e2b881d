/*
 * Runs the cue-sheet editor around a history of track lists: an edit yields a new list, which
 * commit puts into the history, writes to the working sheet and shows. Loading a file and cutting
 * at silences go the other way round, writing the working sheet first and reading it back as the
 * next state. The preview reports by posted messages, so the controls are touched on the UI thread
 * alone. The window can close while a modal dialog is up, which is why closed() is asked after
 * some of them.
 */
#include "track/track_edit_window.h"
#include "common/audio/output_failure.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/bitmap_sliderx.h"
#include "common/ui/file_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/string_table.h"
#include "common/ui/unsaved_edits.h"
#include "common/ui/window.h"
#include "contracts/stream.h"
#include "shared/cue_sheet/cue_sheet.h"
#include "track/messages.h"
#include "track/resource.h"
#include "track/silence_split_dialog.h"
#include "track/splitter_window.h"
#include "track/track_columns.h"
#include "track/track_edit_settings.h"
#include "track/track_sheet_writer.h"

#include <algorithm>

namespace {

constexpr GUID edit_scope = make_guid("{E6AC5E49-EFAF-482B-B6AA-F748D9ED95FD}");
constexpr UINT_PTR position_timer = 0;
// EM_LIMITTEXT restrains typing only, not text set by the program, so the code that reads the
// boxes cuts to this length again.
constexpr int longest_text = 1023;

// Columns 0 to 3 are path, number, start and length, so the texts begin at 4. field_names follows
// the column order, so a choice is an offset: album, choice 2, is column 6.
constexpr int first_text_column = 4;
constexpr const wchar_t* field_names[] = {L"타이틀", L"아티스트", L"앨범", L"연도", L"장르"};

// 3725.5 gives s = 3725 and "01:02:05.500". With `whole` the milliseconds stay 000, for a slider
// that moves in whole seconds.
std::wstring position_text(double seconds, bool whole) {
    const auto s = int(seconds);
    return format_wide(L"현재 위치 : %02d:%02d:%02d.%03d", s / 3600, s / 60 % 60, s % 60,
                       whole ? 0 : int((seconds - s) * 1000));
}

// The part after the last "|", or the whole path.
std::wstring last_part(const std::wstring& path) {
    return std::wstring(split(path, L'|').back());
}

} // namespace

track_edit_window::track_edit_window(std::wstring initial_path)
    : only_window(IDD_TRACK_EDIT), initial_path_(std::move(initial_path)) {
    has_minimize_button = snaps_to_windows = opens_beside_player = true;
    frame_caption = L"트랙 편집";
    key_scope = &edit_scope;
}

void track_edit_window::open_window(const std::wstring& initial_path) {
    open_only([&] { return new track_edit_window(initial_path); });
}

// Empty while working_folder_ is. The process id in the name keeps two running programs that edit
// in one folder from writing the same file.
std::wstring track_edit_window::working_sheet() const {
    // A name of its own, so that no sheet of the user's is taken for it.
    return working_folder_.empty()
               ? L""
               : join_path(working_folder_, format_wide(L"vumo_track_edit_%u.cue", unsigned(GetCurrentProcessId())));
}

void track_edit_window::on_create() {
    for (const silence_slider& control : silence_sliders)
        attach_slider(control.id, control.min, control.max, control.label);
    attach_slider(IDC_PREVIEW_POSITION, 0, 100);
    enable(IDC_PREVIEW_POSITION, false);

    list_ctrl& rows = attach_list(IDC_EDIT_TRACKS, IDC_EDIT_V_SCROLL, IDC_EDIT_H_SCROLL);
    insert_track_columns(rows, path_column::first);
    ListView_SetExtendedListViewStyleEx(rows.hwnd, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    set_choices(IDC_FIELD_CHOICE, field_names, 0);
    SendMessageW(item(IDC_START_TIME), EM_LIMITTEXT, longest_text, 0);
    SendMessageW(item(IDC_LENGTH_TIME), EM_LIMITTEXT, longest_text, 0);
    SendMessageW(item(IDC_FIELD_VALUE), EM_LIMITTEXT, longest_text, 0);

    // Comes after the sliders are attached, since it sets their positions, and before load, which
    // reads the UTF-8 box for the working sheet.
    load_settings();
    if (!initial_path_.empty() && initial_path_.find(L"://") == std::wstring::npos &&
        !has_extension(initial_path_, {L"zip", L"rar"}))
        load(last_part(initial_path_));
    show_playing(false);
}

void track_edit_window::load_settings() {
    const track_edit_settings settings = load_track_edit_settings();
    set_checked(IDC_FILTERED_MEASURE, settings.filtered_measure);
    set_checked(IDC_PEAK_MEASURE, !settings.filtered_measure);
    set_checked(IDC_KEEP_TRACKS, settings.keep_tracks);
    for (std::size_t index = 0; index < settings.silence.size(); ++index)
        set_slider_pos(silence_sliders[index].id, settings.silence[index]);
    set_checked(IDC_EDIT_UTF8, settings.utf8);
}

// Peak measuring is not stored, as load_settings takes it for the opposite of filtered_measure.
void track_edit_window::save_settings() const {
    track_edit_settings settings;
    settings.filtered_measure = checked(IDC_FILTERED_MEASURE);
    settings.keep_tracks = checked(IDC_KEEP_TRACKS);
    for (std::size_t index = 0; index < settings.silence.size(); ++index)
        settings.silence[index] = slider_pos(silence_sliders[index].id);
    settings.utf8 = checked(IDC_EDIT_UTF8);
    save_track_edit_settings(settings);
}

void track_edit_window::reset_silence_settings() {
    for (const silence_slider& control : silence_sliders)
        set_slider_pos(control.id, control.fallback);
    set_checked(IDC_FILTERED_MEASURE, true);
    set_checked(IDC_PEAK_MEASURE, false);
    set_checked(IDC_KEEP_TRACKS, true);
}

// Reads the tracks of an audio file or a sheet and fills `file_names` for the sheet writer. Where
// a sheet's track has a path of three parts, the middle one names the audio file.
track_list track_edit_window::load_tracks(const std::wstring& path, std::vector<std::wstring>& file_names) {
    track_list tracks;
    core::add_file(path.c_str(), tracks);
    file_names.clear();
    const bool sheet = equal_ignoring_case(extension_of(path), L"cue");
    // try_emplace keeps the first start met for a file: with tracks at 2 and 180, 2 stays. Reading
    // back the working sheet does not replace it either, since only load and split_by_silence
    // clear the map.
    if (auto source = sheet ? core::create_stream(path.c_str(), false) : nullptr)
        for (const cue_track& track : cue_sheet::parse(*source).tracks)
            first_starts_.try_emplace(lower_case(track.file), track.start);
    for (const list_info& track : tracks) {
        auto parts = split(track.path, L'|');
        if (!sheet)
            file_names.emplace_back(file_name_of(track.path));
        else if (parts.size() == 3)
            file_names.emplace_back(parts[1]);
    }
    return tracks;
}

// The order matters: write_working_sheet takes its folder from the path box and its tracks from
// the history, so both are set first. as_saved_ is taken last, from the tracks as read back, so
// that whatever the round trip through the sheet alters does not count as an unsaved edit.
void track_edit_window::load(const std::wstring& path) {
    set_text(IDC_EDIT_PATH, path);
    first_starts_.clear();
    std::vector<std::wstring> names;
    history_.restart(load_tracks(path, names));
    write_working_sheet(names, checked(IDC_EDIT_UTF8));
    reload_working_sheet();
    as_saved_ = history_.empty() ? track_list{} : history_.current();
}

// Compares the lists themselves rather than keeping a flag, so undoing back to the saved tracks
// leaves nothing unsaved.
bool track_edit_window::has_unsaved_edits() const {
    return !history_.empty() && history_.current() != as_saved_;
}

bool track_edit_window::may_let_go_of_edits() {
    if (!has_unsaved_edits())
        return true;
    // A second close while the question is up waits for its answer.
    if (asking_)
        return false;
    // The question runs a message loop, so another close can arrive meanwhile, and the window may
    // be closed by the time it returns; hence the flag and the check of closed(). The `::` reaches
    // the shared function rather than this method.
    asking_ = true;
    const bool let_go = ::may_let_go_of_edits(hwnd, L"큐시트", [&] { return save_sheet(); });
    asking_ = false;
    return let_go && !closed();
}

void track_edit_window::on_cancel() {
    if (may_let_go_of_edits())
        close();
}

void track_edit_window::write_working_sheet(const std::vector<std::wstring>& file_names, bool utf8) {
    const std::wstring path = text(IDC_EDIT_PATH).substr(0, longest_text);
    working_folder_ = std::wstring(folder_of(path));
    if (!path.empty() && !history_.empty())
        write_track_sheet(working_sheet(), file_names, history_.current(), utf8, first_starts_);
}

// Takes the working sheet as the next state of the history. The list is emptied first, so when the
// sheet yields no tracks the list stays empty while the history keeps its last state; has_tracks
// therefore looks at both.
void track_edit_window::reload_working_sheet() {
    list(IDC_EDIT_TRACKS).delete_all_items();
    if (working_folder_.empty())
        return;
    std::vector<std::wstring> names;
    track_list tracks = load_tracks(working_sheet(), names);
    if (tracks.empty())
        return;
    history_.commit(std::move(tracks));
    show_rows();
}

// Reuses the rows that are there and adds or removes rows only at the end, so a selected row that
// remains stays selected.
void track_edit_window::show_rows() {
    list_ctrl& rows = list(IDC_EDIT_TRACKS);
    const track_list empty;
    const track_list& tracks = history_.empty() ? empty : history_.current();
    while (rows.get_item_count() > std::ssize(tracks))
        rows.delete_item(rows.get_item_count() - 1);
    double start = 0;
    for (int row = 0; row < std::ssize(tracks); ++row) {
        const list_info& track = tracks[std::size_t(row)];
        if (row >= rows.get_item_count())
            rows.insert_item(row, track.path.c_str());
        // In the order of insert_track_columns with the path first; a change of the columns must
        // be made here and in first_text_column too.
        const std::wstring texts[] = {track.path,
                                      std::to_wstring(row + 1),
                                      edit_time_text(start),
                                      edit_time_text(track.length),
                                      track.title,
                                      track.artist,
                                      track.album,
                                      track.date,
                                      track.genre};
        for (int column = 0; const std::wstring& shown : texts)
            rows.set_item_text(row, column++, shown.c_str());
        // Starts are running sums: lengths of 180, 200 and 240 are shown as starting at 0, 180 and
        // 380.
        start += track.length;
    }
}

int track_edit_window::selected_row() const {
    return list(IDC_EDIT_TRACKS).get_next_item(-1, LVNI_SELECTED);
}

// Refreshes the boxes itself, because on_notify acts only on a row that turns selected, and after
// an edit the row may be selected already. A row past the end, as can follow from undoing a split,
// empties them.
void track_edit_window::select_row(int row) {
    if (row >= 0 && row < list(IDC_EDIT_TRACKS).get_item_count())
        list(IDC_EDIT_TRACKS).select_only(row);
    show_selected(row);
}

void track_edit_window::show_selected(int row) {
    const list_ctrl& rows = list(IDC_EDIT_TRACKS);
    const bool shown = row >= 0 && !history_.empty() && row < rows.get_item_count();
    set_text(IDC_START_TIME, shown ? rows.get_item_text(row, 2) : L"");
    set_text(IDC_LENGTH_TIME, shown ? rows.get_item_text(row, 3) : L"");
    set_text(IDC_FIELD_VALUE,
             shown ? rows.get_item_text(row, first_text_column + std::max(selection(IDC_FIELD_CHOICE), 0)) : L"");
}

void track_edit_window::commit(track_list changed) {
    history_.commit(std::move(changed));
    write_working_sheet(sheet_file_names(history_.current()), checked(IDC_EDIT_UTF8));
    show_rows();
}

void track_edit_window::commit_and_select(std::optional<track_list> changed, int row) {
    if (!changed)
        return;
    commit(std::move(*changed));
    select_row(row);
}

void track_edit_window::open_file() {
    file_dialog chooser(true, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        core::build_openfile_mask(false).c_str(), hwnd);
    if (chooser.modal() != IDOK || closed() || !may_let_go_of_edits())
        return;
    initial_path_ = chooser.get_path();
    // Must go before load, which moves working_folder_ to the new file's folder; after that
    // working_sheet() could name another file and the old one would be left behind.
    if (!working_folder_.empty())
        DeleteFileW(working_sheet().c_str());
    load(initial_path_);
}

bool track_edit_window::tell(const wchar_t* text) const {
    MessageBoxW(hwnd, text, product_name, MB_OK | MB_ICONINFORMATION);
    return false;
}

bool track_edit_window::has_tracks(bool needs_row) const {
    if (history_.empty() || list(IDC_EDIT_TRACKS).get_item_count() == 0)
        return tell(L"먼저 편집할 파일을 여십시오 (파일 경로 옆의 ... 단추)");
    if (needs_row && selected_row() < 0)
        return tell(L"목록에서 트랙을 먼저 선택하십시오");
    return true;
}

void track_edit_window::split_at_position() {
    if (!has_tracks(true))
        return;
    const int row = selected_row();
    if (!preview_) {
        tell(L"트랙을 재생하는 동안 누르면 재생 중인 위치에서 트랙을 나눕니다");
        return;
    }
    if (row >= std::ssize(history_.current()))
        return;
    // Read before stop_preview, while the player still stands at the wanted position. That
    // position belongs to the selected row, since selecting another stops the preview. The test
    // below refuses the very end of the track, and a NaN too.
    const double position = preview_->position(), remaining = preview_->duration() - position;
    if (!(remaining > 0))
        return;
    // The preview plays from the working sheet, which the commit is about to rewrite.
    stop_preview();
    commit_and_select(split_track(history_.current(), std::size_t(row), position), row);
}

void track_edit_window::merge_next_main() {
    merge_next(true);
}

void track_edit_window::merge_next_sub() {
    merge_next(false);
}

void track_edit_window::merge_next(bool keep_first) {
    if (!has_tracks(true))
        return;
    const int row = selected_row();
    if (row + 1 >= list(IDC_EDIT_TRACKS).get_item_count()) {
        tell(L"마지막 트랙에는 합칠 다음 트랙이 없습니다");
        return;
    }
    stop_preview();
    commit_and_select(merge_with_next(history_.current(), std::size_t(row), keep_first), row);
}

void track_edit_window::apply_times() {
    if (!has_tracks(true))
        return;
    const int row = selected_row();
    if (row >= std::ssize(history_.current()))
        return;
    times_edit edit =
        set_track_times(history_.current(), std::size_t(row), text(IDC_START_TIME).substr(0, longest_text),
                        text(IDC_LENGTH_TIME).substr(0, longest_text));
    // No tracks in the result means that the times were refused, with the reason in `refusal`. The
    // preview is stopped only after this, so a refused entry does not interrupt it.
    if (!edit.tracks) {
        MessageBoxW(hwnd, edit.refusal, product_name, MB_OK);
        return;
    }
    stop_preview();
    commit_and_select(std::move(edit.tracks), row);
}

void track_edit_window::apply_tag() {
    if (!has_tracks(true))
        return;
    const int row = selected_row(), field = selection(IDC_FIELD_CHOICE);
    commit_and_select(
        set_text_field(history_.current(), std::size_t(row), field, text(IDC_FIELD_VALUE).substr(0, longest_text)),
        row);
}

void track_edit_window::undo() {
    if (!has_tracks(false))
        return;
    // Loading leaves two states, the file as read and the working sheet as read back, so the first
    // edit to undo makes the third.
    if (history_.depth() < 3) {
        tell(L"되돌릴 편집이 없습니다");
        return;
    }
    stop_preview();
    const int row = selected_row();
    history_.undo();
    write_working_sheet(sheet_file_names(history_.current()), false);
    show_rows();
    select_row(row);
}

void track_edit_window::redo() {
    stop_preview();
    const int row = selected_row();
    if (!history_.redo())
        return;
    write_working_sheet(sheet_file_names(history_.current()), false);
    show_rows();
    select_row(row);
}

void track_edit_window::reset_to_initial() {
    const std::wstring path = text(IDC_EDIT_PATH);
    if (!path.empty())
        load(path);
}

void track_edit_window::clear_history() {
    if (!has_tracks(false))
        return;
    // The list stays as it is, so only a word tells that the edits so far can no longer be undone.
    if (history_.depth() < 2) {
        tell(L"지울 편집 히스토리가 없습니다");
        return;
    }
    history_.forget();
    tell(L"편집 히스토리를 지웠습니다: 지금까지의 편집은 되돌릴 수 없습니다");
}

void track_edit_window::save_cue_sheet() {
    save_sheet();
}

// True only once the sheet is written, because may_let_go_of_edits passes this result on as the
// answer to its question. Refusals, a "no" to the losses and a failed write all give false.
bool track_edit_window::save_sheet() {
    const std::wstring path = text(IDC_EDIT_PATH).substr(0, longest_text);
    if (!has_tracks(false) || path.empty())
        return false;
    if (list(IDC_EDIT_TRACKS).get_item_count() < 2)
        return tell(L"트랙이 하나뿐이라 큐시트로 저장할 것이 없습니다: 먼저 트랙을 나누십시오");
    const track_list& tracks = history_.current();
    const std::size_t dot = path.rfind(L'.');
    // Only a dot within the file name starts an extension. "D:\x\song.flac" becomes
    // "D:\x\song.cue"; in "C:\a.b\song" the dot at 4 lies before the name, which starts at 7, so
    // the whole path is kept and ".cue" added.
    const std::wstring sheet_path =
        (dot == path.npos || dot < path.size() - file_name_of(path).size() ? path : path.substr(0, dot)) + L".cue";

    // What the list cannot show would be lost by writing over the sheet.
    std::wstring losses;
    if (auto source = GetFileAttributesW(sheet_path.c_str()) != INVALID_FILE_ATTRIBUTES
                          ? core::create_stream(sheet_path.c_str(), false)
                          : nullptr) {
        const cue_sheet old = cue_sheet::parse(*source);
        if (std::ranges::any_of(old.tracks, [](const cue_track& track) { return track.pregap > 0; }))
            losses += L"트랙 앞의 INDEX 00 (프리갭)\n";
    }
    if (tracks.size() > most_sheet_tracks)
        losses += L"99번째 뒤의 트랙\n";
    if (!losses.empty() &&
        MessageBoxW(hwnd, (L"다음은 큐시트에 저장되지 않습니다.\n" + losses + L"\n저장하시겠습니까?").c_str(),
                    product_name, MB_YESNO) != IDYES)
        return false;
    if (!write_track_sheet(sheet_path, sheet_file_names(tracks), tracks, checked(IDC_EDIT_UTF8), first_starts_)) {
        // Read at once, before another call can change it; 0 leads to the general text below.
        const DWORD error = GetLastError();
        show_job_ending(hwnd, {.unit = L"큐시트", .verb = L"저장"},
                        {.total = 1,
                         .failure = error ? write_failure_reason(sheet_path, error) : L"파일에 쓰지 못했습니다",
                         .notes = {sheet_path}});
        return false;
    }
    // Set only after a successful write, or a failed save would make the edits pass for saved.
    as_saved_ = tracks;
    tell((L"큐시트를 저장했습니다\n" + sheet_path).c_str());
    return true;
}

// Hands over the working sheet rather than the user's file, so unsaved edits are cut too.
void track_edit_window::extract_tracks() {
    if (has_tracks(false))
        splitter_window::open_window(working_sheet(), true);
}

void track_edit_window::show_help() {
    MessageBoxW(hwnd, load_string(this_library(), IDS_TRACK_EDIT_HELP).c_str(), product_name, MB_OK);
}

// Collects the audio files behind the tracks and cuts them anew in a progress dialog. The tracks
// are left as they are unless the dialog ends with more pieces than files.
void track_edit_window::split_by_silence() {
    if (!has_tracks(false))
        return;
    track_list existing = history_.current();
    std::vector<std::wstring> files;
    for (const list_info& track : existing) {
        auto parts = split(track.path, L'|');
        std::wstring file(parts.back());
        if (parts.size() == 3 && equal_ignoring_case(extension_of(parts[2]), L"cue"))
            file = join_path(folder_of(parts[2]), parts[1]);
        // Only neighbours are compared: files A, A, B give A, B, but A, B, A stay three.
        if (files.empty() || !equal_ignoring_case(files.back(), file))
            files.push_back(std::move(file));
    }
    if (files.empty())
        return;

    const silence_settings chosen{.peak_measure = checked(IDC_PEAK_MEASURE),
                                  .threshold_db = double(slider_pos(IDC_SILENCE_LEVEL)),
                                  .block_ms = slider_pos(IDC_BLOCK_LENGTH),
                                  .silence_ms = slider_pos(IDC_SILENCE_TIME),
                                  .min_track_ms = slider_pos(IDC_MIN_TRACK)};
    silence_split_dialog progress(files, chosen);
    if (progress.run_split(hwnd) == 2 || closed())
        return;
    // An uncut file counts as one piece: two files with two pieces mean that no usable silence was
    // found, while a third piece means that one of them was cut.
    if (progress.tracks().size() <= files.size()) {
        tell(L"나눌 만한 무음 구간을 찾지 못했습니다\n무음 레벨이나 무음 길이를 바꾸어 다시 해 보십시오");
        return;
    }

    for (list_info& track : existing)
        if (auto parts = split(track.path, L'|'); parts.size() == 3)
            track.path = std::wstring(parts[1]);
    track_list result = checked(IDC_KEEP_TRACKS) ? merge_with_existing(progress.tracks(), existing) : progress.tracks();
    working_folder_ = std::wstring(folder_of(text(IDC_EDIT_PATH)));
    if (working_folder_.empty())
        return;
    std::vector<std::wstring> names;
    for (const list_info& track : result)
        names.push_back(track.path);
    // The pieces are measured from the start of each file.
    first_starts_.clear();
    // Written directly, not by commit: reload_working_sheet puts the tracks into the history, so
    // the cut can be undone.
    write_track_sheet(working_sheet(), names, result, false);
    reload_working_sheet();
}

void track_edit_window::show_playing(bool playing) {
    show(IDC_PLAY, !playing);
    show(IDC_PAUSE, playing);
}

void track_edit_window::play() {
    if (preview_) {
        preview_->set_paused(!preview_->paused());
        show_playing(true);
        return;
    }
    if (!has_tracks(true))
        return;
    const int row = selected_row();
    if (row >= std::ssize(history_.current()))
        return;
    // The player is given a reference to the sink, so the sink is made first and must outlive it.
    preview_sink_ = std::make_unique<preview_output>();
    preview_ = std::make_unique<track_preview_player>();
    preview_->start(history_.current()[std::size_t(row)], *preview_sink_, this);
    show_playing(true);
}

void track_edit_window::pause() {
    if (!preview_)
        return;
    preview_->set_paused(!preview_->paused());
    show_playing(false);
}

void track_edit_window::play_or_pause() {
    if (!preview_)
        return play();
    preview_->set_paused(!preview_->paused());
    show_playing(!preview_->paused());
}

// The player object stays in place; end_preview lets go of it when msg_preview_ended arrives.
void track_edit_window::stop_preview() {
    if (preview_)
        preview_->stop();
}

void track_edit_window::jump_back() {
    jump(-5);
}

void track_edit_window::jump_forward() {
    jump(5);
}

void track_edit_window::jump(double seconds) {
    if (!preview_)
        return;
    preview_->seek(std::clamp(preview_->position() + seconds, 0.0, preview_->duration()));
}

// Called on the preview thread, so it only posts; dialog_proc carries on in the UI thread.
void track_edit_window::on_preview_start() {
    PostMessageW(hwnd, msg_preview_started, 0, 0);
}

void track_edit_window::on_preview_end() {
    PostMessageW(hwnd, msg_preview_ended, 0, 0);
}

// Brings the window back to its state without a preview. The player goes before the sink that it
// refers to.
void track_edit_window::end_preview() {
    KillTimer(hwnd, position_timer);
    if (preview_) {
        preview_->stop();
        preview_.reset();
    }
    preview_sink_.reset();
    dragging_position_ = false;
    enable(IDC_PREVIEW_POSITION, false);
    set_text(IDC_POSITION_TEXT, L"현재 위치 : 00:00:00.000");
    show_playing(false);
}

// While the user drags, the slider and its text are left alone, or the thumb would be pulled back
// ten times a second.
void track_edit_window::on_timer(UINT_PTR id) {
    if (id != position_timer || !preview_ || dragging_position_)
        return;
    set_slider_pos(IDC_PREVIEW_POSITION, int(preview_->position()));
    set_text(IDC_POSITION_TEXT, position_text(preview_->position(), false));
}

LRESULT track_edit_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case msg_preview_started:
        SetTimer(hwnd, position_timer, 100, nullptr);
        if (preview_) {
            slider(IDC_PREVIEW_POSITION).set_range(0, int(preview_->duration()));
            set_slider_pos(IDC_PREVIEW_POSITION, 0);
            enable(IDC_PREVIEW_POSITION, true);
        }
        return TRUE;
    case msg_preview_ended: {
        // A preview that nobody heard must not pass for one that played.
        const bool unheard = preview_sink_ && preview_sink_->has_failed();
        // Comes after has_failed(), which needs the sink, and before the message box, whose
        // message loop would otherwise run with the ended preview still in place.
        end_preview();
        if (unheard)
            MessageBoxW(hwnd, output_failure_text, product_name, MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    case msg_slider_moving:
        if (int(wparam) == IDC_PREVIEW_POSITION) {
            dragging_position_ = true;
            set_text(IDC_POSITION_TEXT, position_text(double(lparam), true));
        }
        break;
    case msg_slider_moved:
        if (int(wparam) == IDC_PREVIEW_POSITION) {
            dragging_position_ = false;
            if (preview_)
                preview_->seek(double(lparam));
        }
        break;
    }
    return framed_dialog::dialog_proc(message, wparam, lparam);
}

void track_edit_window::on_command(int id, int code) {
    if (run_button_command<track_edit_window>(*this, track_edit_commands, id))
        return;
    if (id == IDC_FIELD_CHOICE && code == CBN_SELCHANGE && selected_row() >= 0)
        set_text(IDC_FIELD_VALUE,
                 list(IDC_EDIT_TRACKS).get_item_text(selected_row(), first_text_column + selection(id)));
}

LRESULT track_edit_window::on_notify(const NMHDR& notification) {
    if (notification.idFrom == IDC_EDIT_TRACKS && notification.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
        // The list reports other changes too, such as those of texts and focus; only a row that
        // turns selected counts. The preview belongs to the row selected before, so it is stopped.
        if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
            !(change.uOldState & LVIS_SELECTED)) {
            stop_preview();
            show_selected(change.iItem);
        }
    }
    return 0;
}

// Posted, so the command that asked for it returns before the window closes. WM_CLOSE then takes
// the same way as the close button, with its question about unsaved edits.
void track_edit_window::request_close() {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

// The settings are read from the controls, so they must be saved while these exist. The player is
// released before the sink by hand: the members' own destruction runs in reverse order of
// declaration and would take the sink first. The working sheet is deleted last, when the preview
// no longer plays from it.
void track_edit_window::on_destroy() {
    save_settings();
    KillTimer(hwnd, position_timer);
    if (preview_)
        preview_->stop();
    preview_.reset();
    preview_sink_.reset();
    if (!working_folder_.empty())
        DeleteFileW(working_sheet().c_str());
}
