/*
 * Fills a list with the tracks of a cue sheet and has the checked ones extracted under names made
 * from a format. Loading keeps the track vector and the list rows in step, so a row number is also
 * an index into the tracks. An extraction checks the inputs, plans the jobs, runs them on a worker
 * thread under a modal progress dialog, and reports the outcome after joining the worker. The
 * texts, recent entries and tag choice are loaded when the window is created and saved when it is
 * destroyed.
 */
#include "track/splitter_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/tags/script_errors.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "track/messages.h"
#include "track/resource.h"
#include "track/track_columns.h"
#include "track/track_edits.h"
#include "track/track_splitting.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr GUID splitter_scope = make_guid("{40C2FE80-BD00-43B1-8558-A1157D24E849}");
constexpr const wchar_t* default_name_format = L"%artist%- %title%";
constexpr int recent_entries = 20;
constexpr int longest_text = 1024;

config_section settings() {
    return config_section::of_library(get_module_instance());
}

// What the window shows again when it next opens: its texts, the lists of those last used, and the tag choice.
struct extract_choices {
    std::wstring folder;
    std::wstring name_format;
    std::vector<std::wstring> recent_folders;
    std::vector<std::wstring> recent_name_formats;
    bool copy_tags = true;
};

using choice_row = setting_row<extract_choices>;
using C = extract_choices;

// Loading and saving both go through this table, so a key changed here changes for both, and
// values stored under the old key are no longer found.
constexpr choice_row choice_rows[] = {
    choice_row::at<&C::folder>(L"extract_folder"),
    choice_row::at<&C::name_format>(L"extract_file", default_name_format),
    choice_row::at<&C::recent_folders>(L"extract_folder%d").numbered(0, recent_entries),
    choice_row::at<&C::recent_name_formats>(L"extract_file%d").numbered(0, recent_entries),
    choice_row::at<&C::copy_tags>(L"extract_tag", true),
};

// Shows "작업중입니다..." while the worker runs, and closes when it has ended, also when that comes first.
class progress_dialog final : public framed_dialog {
public:
    progress_dialog() : framed_dialog(IDD_SPLIT_PROGRESS) {}

    // Any thread.
    void show_job(std::size_t number, std::size_t count, const std::wstring& name) {
        // The dialog needs both texts on its own thread, so they travel in one heap object whose
        // ownership passes with the message. If the window does not exist yet or the post fails,
        // they are freed here and that job is simply not shown.
        auto texts = std::make_unique<std::pair<std::wstring, std::wstring>>(
            format_wide(L"%d / %d 추출중입니다", int(number), int(count)), name);
        if (HWND window = window_; window && PostMessageW(window, msg_extract_job, 0, LPARAM(texts.get())))
            texts.release();
    }
    void finish() {
        // The flag is set before the window is read, while on_create sets the window before it
        // reads the flag. Whichever thread comes first, at least one of them sees the other's
        // value, so the dialog cannot stay open after the work has ended. Swapping either pair
        // would lose that.
        done_ = true;
        if (HWND window = window_)
            PostMessageW(window, msg_extract_done, 0, 0);
    }

private:
    void on_create() override {
        set_text(IDC_PROGRESS_TEXT, L"작업중입니다...");
        window_ = hwnd;
        if (done_)
            close(1);
    }
    void on_destroy() override { window_ = nullptr; }

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == msg_extract_job) {
            // Owns the texts from here on and frees them after they are shown.
            std::unique_ptr<std::pair<std::wstring, std::wstring>> texts(
                reinterpret_cast<std::pair<std::wstring, std::wstring>*>(lparam));
            set_title(texts->first);
            set_text(IDC_PROGRESS_TEXT, texts->second);
            return TRUE;
        }
        if (message == msg_extract_done) {
            close(1);
            return TRUE;
        }
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

    void on_cancel() override {} // the work cannot be stopped half way

    std::atomic<HWND> window_ = nullptr;
    std::atomic<bool> done_ = false;
};

} // namespace

splitter_window::splitter_window(std::wstring initial_path, bool locked)
    : only_window(IDD_SPLITTER), initial_path_(std::move(initial_path)), locked_(locked) {
    snaps_to_windows = opens_beside_player = true;
    // Keeps only a pointer, which stays valid because the GUID has static storage.
    key_scope = &splitter_scope;
}

void splitter_window::open_window(const std::wstring& initial_path, bool locked) {
    open_only([&] { return new splitter_window(initial_path, locked); });
}

void splitter_window::on_create() {
    list_ctrl& rows = attach_list(IDC_TRACKS, IDC_TRACKS_V_SCROLL, IDC_TRACKS_H_SCROLL);
    insert_track_columns(rows, path_column::last);
    ListView_SetExtendedListViewStyleEx(rows.hwnd, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    read_settings();
    // The columns have to exist by now, as loading fills them.
    if (!initial_path_.empty())
        load(initial_path_);
    // Only the path box is disabled here; choose_sheet makes its own check of the lock.
    enable(IDC_SHEET_PATH, !locked_);
}

void splitter_window::read_settings() {
    extract_choices stored;
    load_settings(settings(), choice_rows, stored);
    set_choices(IDC_FOLDER, stored.recent_folders);
    set_choices(IDC_NAME_FORMAT, stored.recent_name_formats);
    set_text(IDC_FOLDER, stored.folder);
    set_text(IDC_NAME_FORMAT, stored.name_format);
    set_checked(IDC_COPY_TAGS, stored.copy_tags);
}

void splitter_window::write_settings() const {
    // Reads the values back from the controls, so they must still exist when this runs.
    save_settings(settings(), choice_rows,
                  extract_choices{.folder = text(IDC_FOLDER),
                                  .name_format = text(IDC_NAME_FORMAT),
                                  .recent_folders = choices(IDC_FOLDER),
                                  .recent_name_formats = choices(IDC_NAME_FORMAT),
                                  .copy_tags = checked(IDC_COPY_TAGS)});
}

void splitter_window::load(const std::wstring& path) {
    // The path may hold several parts joined by '|', of which the last is the sheet: "a.mp3|b.cue"
    // loads b.cue. Without a '|' the whole path is used.
    const std::wstring sheet(split(path, L'|').back());
    // Any other extension leaves the sheet and the tracks already shown as they are.
    if (!equal_ignoring_case(extension_of(sheet), L"cue"))
        return;
    set_text(IDC_SHEET_PATH, sheet);
    // Rows are numbered from 0 along with this vector, and extract() relies on that to match check
    // boxes to tracks, so both are emptied and refilled together.
    tracks_.clear();
    core::add_file(sheet.c_str(), tracks_);

    list_ctrl& rows = list(IDC_TRACKS);
    rows.delete_all_items();
    double start = 0;
    for (int row = 0; row < std::ssize(tracks_); ++row) {
        const list_info& track = tracks_[row];
        rows.insert_item(row, std::to_wstring(row + 1).c_str());
        // The order must match that of the columns inserted in on_create. The first column, 0,
        // holds the track number, so these texts begin at column 1.
        const std::wstring texts[] = {edit_time_text(start), edit_time_text(track.length),
                                      track.title,           track.artist,
                                      track.album,           track.date,
                                      track.genre,           track.path};
        for (int column = 1; const std::wstring& shown : texts)
            rows.set_item_text(row, column++, shown.c_str());
        // State image 2 is a checked box and 1 an unchecked one, so each track starts out checked.
        rows.set_item_state(row, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        // A start is the sum of the lengths before it: tracks of 180 and 200 seconds start at 0
        // and 180.
        start += track.length;
    }
}

void splitter_window::on_command(int id, int) {
    run_button_command<splitter_window>(*this, splitter_commands, id);
}

void splitter_window::choose_sheet() {
    // The command table also lists this as an action, so disabling the path box alone would not
    // keep the sheet.
    if (locked_)
        return;
    file_dialog chooser(true, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY, L"cue 파일|*.cue||", hwnd);
    // Messages are still handled while the file dialog is up, so this window may have been closed
    // by the time it returns.
    if (chooser.modal() == IDOK && !closed())
        load(chooser.get_path());
}

void splitter_window::choose_folder() {
    folder_dialog chooser;
    if (chooser.modal(hwnd) == IDOK)
        set_text(IDC_FOLDER, chooser.get_path());
}

void splitter_window::check_every_row() {
    check_all(true);
}

void splitter_window::uncheck_every_row() {
    check_all(false);
}

void splitter_window::check_all(bool checked) {
    list_ctrl& rows = list(IDC_TRACKS);
    if (rows.get_item_count() == 0) {
        MessageBoxW(hwnd, L"선택할 트랙이 없습니다: 먼저 큐시트 파일을 여십시오 (파일 열기 옆의 ... 단추)",
                    product_name, MB_OK);
        return;
    }
    for (int row = 0; row < rows.get_item_count(); ++row)
        rows.set_item_state(row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void splitter_window::show_help() {
    MessageBoxW(
        hwnd,
        L"현재 MP2/MP3, Ogg, AAC, AC3 형식만 지원합니다\n무손실 파일을 추출할 경우에는 변환 콤포넌트를 이용하십시오",
        product_name, MB_OK);
}

// Tries the format on a sample track and returns an empty string when the result holds a script
// error. As an empty format would look the same, extract() refuses that one first with a message
// of its own.
std::wstring splitter_window::validated_format() const {
    const std::wstring format = text(IDC_NAME_FORMAT).substr(0, longest_text);
    return holds_script_error(format_sample_track(format)) ? std::wstring() : format;
}

void splitter_window::extract() {
    auto refuse = [&](const wchar_t* reason) { MessageBoxW(hwnd, reason, product_name, MB_OK); };
    // The progress dialog handles messages while it runs, so the command can arrive a second time
    // before the first has finished.
    if (extracting_)
        return;
    if (text(IDC_SHEET_PATH).empty())
        return refuse(L"트랙 분리할 파일을 입력하십시오");
    // A longer text is cut to 1024 characters; the cut text is what gets checked, remembered and
    // used.
    const std::wstring folder = text(IDC_FOLDER).substr(0, longest_text);
    if (folder.empty())
        return refuse(L"저장할 폴더 경로를 입력하십시오");
    if (!utility::check_directory(folder.c_str()))
        return refuse(L"바른 폴더 경로가 아니거나 폴더를 생성할 수 없습니다");
    if (text(IDC_NAME_FORMAT).empty())
        return refuse(L"파일 이름 형식을 입력하십시오");
    const std::wstring format = validated_format();
    if (format.empty())
        return refuse(L"파일 이름 형식이 잘못되었습니다");
    // Entries are remembered only after the checks above, so a refused folder or format does not
    // enter the lists.
    utility::recent_list(item(IDC_FOLDER), folder.c_str(), recent_entries);
    utility::recent_list(item(IDC_NAME_FORMAT), format.c_str(), recent_entries);

    const list_ctrl& rows = list(IDC_TRACKS);
    // Anything but an unchecked box counts as checked.
    std::unique_ptr<bool[]> row_checked(new bool[tracks_.size()]);
    // An array of bool is used because a span needs real bools side by side, which
    // std::vector<bool> does not offer.
    for (std::size_t row = 0; row < tracks_.size(); ++row)
        row_checked[row] = rows.get_item_state(int(row), LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(1);
    const std::vector<split_job> jobs = plan_split(tracks_, std::span(row_checked.get(), tracks_.size()));
    if (jobs.empty())
        return refuse(L"추출할 트랙이 없습니다\n지원하는 형식(MP2/MP3, Ogg, AAC, AC3)의 트랙을 체크하십시오");
    const split_options options{folder, format, checked(IDC_COPY_TAGS)};

    extracting_ = true;
    // The worker refers to these locals, along with the jobs and options, so they are declared
    // before it and must stay alive until the join.
    progress_dialog progress;
    split_outcome outcome;
    std::thread worker([&] {
        outcome = run_split(jobs, options, [&](std::size_t index, const std::wstring& name) {
            // The index counts from 0 and the display from 1. The name comes without an extension,
            // so the source's is added: the audio is cut, not converted.
            progress.show_job(index + 1, jobs.size(), name + L'.' + std::wstring(extension_of(jobs[index].audio_path)));
        });
        // Comes last, when the outcome has already been stored.
        progress.finish();
    });
    progress.run(hwnd);
    // Must come before the outcome is read; the dialog closing does not by itself mean that the
    // thread has ended.
    worker.join();
    extracting_ = false;
    // The window may have gone while the progress dialog was up, and then there is nothing to show
    // the result on.
    if (closed())
        return;
    job_tally tally{.total = jobs.size(), .done = outcome.written.size(), .failures = outcome.failures};
    // Each note appears only when it applies: the folder if at least one file was written, the
    // other two if their lists have entries.
    if (!outcome.written.empty())
        tally.notes.push_back(folder);
    if (!outcome.renamed.empty())
        tally.notes.push_back(L"같은 이름의 파일이 있어 다른 이름으로 저장했습니다:\n" + join(outcome.renamed, L"\n"));
    if (!outcome.cut_short.empty())
        tally.notes.push_back(L"원본 파일의 소리가 트랙의 끝보다 먼저 끝나 짧게 잘랐습니다:\n" +
                              join(outcome.cut_short, L"\n"));
    show_job_ending(hwnd, {.unit = L"트랙", .verb = L"추출"}, tally);
}

void splitter_window::request_close() {
    // Posted rather than closed at once, so that the command that asked for it returns first.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void splitter_window::on_cancel() {
    // While an extraction runs, extract() is still on the stack and uses this object afterwards,
    // so the request is ignored.
    if (!extracting_)
        close();
}

void splitter_window::on_destroy() {
    // Saves on closing even if nothing was extracted, including a folder or format that was typed
    // but never used.
    write_settings();
}
