/*
 * Runs the library search window, whose virtual list shows `candidates_` with `file_names_` beside
 * it. `find` reads the controls into a search_job, has a worker run it behind a progress dialog
 * and moves the hits back into the list, so the worker does not touch the window's own members.
 * `on_create` restores the last search and `on_destroy` saves the current one. One command table
 * serves both the buttons and the actions for key bindings.
 */
#include "library/windows/search_window.h"

#include <windows.h>

#include <commctrl.h>

#include <atomic>

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/text.h"
#include "common/core/thread.h"
#include "common/core/utility.h"
#include "common/services/window_command_table.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/library.h"
#include "library/windows/library_window.h"
#include "library/windows/messages.h"
#include "library/windows/resource.h"
#include "library/windows/saved_search.h"
#include "library/windows/search_matching.h"

namespace {

constexpr GUID search_set_id = make_guid("{00E8B2BB-6888-463F-A988-861E5EBFE666}");
constexpr GUID search_scope = make_guid("{B564B429-D467-48B5-A4EE-997EEDD10024}");
constexpr const wchar_t* file_name_format = L"$fname(%file%).$fext(%file%)";

// A track of a cue sheet comes out of the format as "01|세 곡.mp3": it is shown as its file and its number.
std::wstring shown_file_name(const list_info& track) {
    const std::wstring name = core::title_format(file_name_format, &track);
    // For "01|세 곡.mp3" the bar is at 2, which gives "세 곡.mp3 (트랙 01)". A name without a bar is
    // returned unchanged.
    const std::size_t bar = name.find(L'|');
    return bar == std::wstring::npos ? name : name.substr(bar + 1) + L" (트랙 " + name.substr(0, bar) + L")";
}
constexpr int most_recent = 20;

// In the order of search_mode, because the number of the chosen row is cast to it and saved in the
// file.
constexpr const wchar_t* mode_names[] = {L"논리합(OR)", L"논리곱(AND)", L"참/거짓(BOOL)"};

// The conditions of the help's examples and the listed fields, offered until the user has conditions of his own.
constexpr const wchar_t* offered_conditions[] = {L"$fname(%file%) %artist% %title% %album%", L"$fname(%file%)",
                                                 L"%artist%", L"%title%", L"%album%"};
// The order of the help's example and a few plain ones, offered in the same way.
constexpr const wchar_t* offered_sorts[] = {L"%artist%%album%$num(%track%,2)", L"%album%$num(%track%,2)",
                                            L"%artist%%title%", L"%title%", L"$fname(%file%)"};

constexpr const wchar_t* help_text = L"파일 찾기에서는 %file% 변수만 값을 가집니다.\n"
                                     L"라이브러리에서는 모든 변수를 쓸 수 있습니다.\n\n"
                                     L"예 1) 파일 이름에 사랑, 이별, 눈물 가운데 하나가 든 곡\n"
                                     L"    조건: $fname(%file%)\n"
                                     L"    키워드: 사랑|이별|눈물, 논리합(OR)\n\n"
                                     L"예 2) 파일 이름에 live와 2004가 모두 든 곡\n"
                                     L"    조건: $fname(%file%)\n"
                                     L"    키워드: live|2004, 논리곱(AND)\n\n"
                                     L"예 3) 경로에 live나 remix가 들고, mp3나 ogg로 끝나는 파일\n"
                                     L"    조건: $and2(or2(geql(find(%file%,\"live\"),1),\n"
                                     L"                geql(find(%file%,\"remix\"),1)),\n"
                                     L"            or2(eql(right(%file%,3),\"mp3\"),\n"
                                     L"                eql(right(%file%,3),\"ogg\")))\n"
                                     L"    키워드 없이 참/거짓(BOOL)\n\n"
                                     L"예 4) 이름, 아티스트, 제목, 앨범에 봄, 여름, 가을 중 하나가 든 곡\n"
                                     L"    조건: $fname(%file%) %artist% %title% %album%\n"
                                     L"    키워드: 봄|여름|가을, 논리합(OR)\n"
                                     L"    정렬: %artist%%album%$num(%track%,2)";

// What one search asks for, read from the window before it starts.
struct search_job {
    search_source source;
    std::wstring folder;
    search_query query;
    // Filled by `find` when the rows on show are searched, and by `run_search` in the other cases.
    std::vector<list_info> candidates;

    // The result, made on the search's thread.
    std::optional<std::vector<std::size_t>> hits;
    // One name for each hit, in the order of `hits` and not of `candidates`.
    std::vector<std::wstring> file_names;
};

// Normally runs on the worker, so it uses the job and no controls. A search in the results, or a
// folder search without a folder, passes both branches and keeps the candidates it was given.
void run_search(search_job& job) {
    if (job.source == search_source::library) {
        // Emptied first, so that without a library the search simply finds nothing.
        job.candidates.clear();
        if (library* store = core::get_library())
            store->get_entries(job.candidates);
    } else if (job.source == search_source::folder && !job.folder.empty()) {
        // The folder is read anew each time, since its files may have changed.
        std::vector<std::wstring> files;
        utility::find_files(job.folder.c_str(), core::build_openfolder_mask(false).c_str(), files, true);
        // Tracks found this way carry only their path, so a condition on the artist or title has
        // nothing to work with, as the help text says.
        job.candidates.clear();
        for (std::wstring& file : files)
            job.candidates.push_back({.path = std::move(file)});
    }
    job.hits = find_hits(job.candidates, job.query);
    // The names are formatted here, on the worker, to spare the UI thread one format call for each
    // hit. Nothing is made when the query could not match at all.
    if (job.hits)
        for (std::size_t hit : *job.hits)
            job.file_names.push_back(shown_file_name(job.candidates[hit]));
}

class search_thread : public thread {
public:
    search_thread(search_job& job, HWND progress) : job_(job), progress_(progress) {}
    // The job is only referenced and lives in `find`, so the thread must have ended before `find`
    // goes on.
    ~search_thread() override { wait(); }

    int run() override {
        run_search(job_);
        // Comes after the whole result is in the job, since the dialog closes on it.
        PostMessageW(progress_, msg_search_done, 0, 0);
        return 0;
    }

private:
    search_job& job_;
    HWND progress_;
};

// Runs the search while it shows, and closes when the search has ended.
class search_progress : public framed_dialog {
public:
    explicit search_progress(search_job& job) : framed_dialog(IDD_SEARCH_PROGRESS), job_(job) {}

private:
    void on_create() override {
        const RECT owner = screen_rect_of(GetWindow(hwnd, GW_OWNER)), own = screen_rect_of(hwnd);
        // Centres the dialog on its owner: an owner at 100 with a width of 800 and a dialog 300
        // wide give 100 + (800 - 300) / 2 = 350. The size arguments are ignored because of
        // SWP_NOSIZE.
        SetWindowPos(hwnd, nullptr, owner.left + (width_of(owner) - width_of(own)) / 2,
                     owner.top + (height_of(owner) - height_of(own)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        worker_ = std::make_unique<search_thread>(job_, hwnd);
        // If no thread can be started, the search runs right here and blocks the UI thread. Its
        // message then waits in the queue and closes the dialog as soon as messages are taken.
        if (!worker_->create())
            worker_->run();
    }

    // Waits for the thread before the dialog is gone, so `find` reads a finished job.
    void on_destroy() override { worker_.reset(); }

    // The search cannot be cancelled.
    void on_cancel() override {}

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == msg_search_done) {
            close(IDOK);
            return TRUE;
        }
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

    search_job& job_;
    std::unique_ptr<search_thread> worker_;
};

class search_window : public only_window<search_window, library_window> {
public:
    search_window() : only_window(IDD_LIBRARY_SEARCH, search_scope) { frame_caption = L"라이브러리 검색"; }

    void browse_folder() {
        // A key binding can call this as well as the button, so the choice of the folder source is
        // checked here too.
        if (!checked(IDC_SEARCH_IN_FOLDER))
            return;
        folder_dialog chooser;
        int choice = IDCANCEL;
        // `survives` must be asked first: if the window closed under the chooser, there is no
        // folder box left to write to.
        if (survives([&] { choice = chooser.modal(hwnd); }) && choice == IDOK)
            set_text(IDC_SEARCH_FOLDER, chooser.get_path());
    }

    void find() {
        // A modal dialog disables its owner, so this turns away a search started by a key binding
        // while another one or a message box is still up.
        if (!IsWindowEnabled(hwnd))
            return;
        search_job job{
            .source = chosen_source(),
            .folder = std::wstring(trimmed(text(IDC_SEARCH_FOLDER))),
            .query = {text(IDC_SEARCH_CONDITION), text(IDC_SEARCH_KEYWORD), chosen_mode(), text(IDC_SEARCH_SORT)}};
        // Without a folder, a folder search looks at the rows on show.
        if (job.source == search_source::results || (job.source == search_source::folder && job.folder.empty()))
            job.candidates = candidates_;
        // The old rows go before the search runs, which is why the job was given a copy of them
        // above and not a reference.
        show_results({}, {});
        // After a false result the object may be gone, so even the finished job is dropped.
        if (!survives([&] { search_progress(job).run(hwnd); }))
            return;
        if (job.hits) {
            // Taken in the order of the hits, so that row i, its track and its file name belong
            // together: with hits 5 and 2, row 0 shows candidate 5. An index occurs once, so no
            // track is moved twice.
            std::vector<list_info> hits;
            hits.reserve(job.hits->size());
            for (std::size_t hit : *job.hits)
                hits.push_back(std::move(job.candidates[hit]));
            show_results(std::move(hits), std::move(job.file_names));
        }
        // A truth search leaves the recent entries alone. A folder is remembered only when the
        // folder was the source.
        if (job.query.mode != search_mode::truth) {
            if (job.source == search_source::folder)
                utility::recent_list(item(IDC_SEARCH_FOLDER), job.folder.c_str(), most_recent);
            utility::recent_list(item(IDC_SEARCH_CONDITION), job.query.condition.c_str(), most_recent);
            utility::recent_list(item(IDC_SEARCH_SORT), job.query.sort_format.c_str(), most_recent);
        }
        // Comes last, because its message box runs a message loop in which the window may close.
        say_outcome(job);
    }

    // A search that finds nothing says so, or says what it lacks.
    void say_outcome(const search_job& job) {
        const wchar_t* message = nullptr;
        // The order matters. A truth search without a condition has an empty list of hits, and
        // would be reported as finding nothing if that were asked first. Once there is a
        // condition, missing hits can only mean a missing keyword.
        if (job.query.condition.empty())
            message = L"검색 대상/조건을 입력하거나 목록에서 고르십시오";
        else if (!job.hits)
            message = L"찾을 키워드를 입력하십시오";
        else if (job.hits->empty())
            message = L"찾은 곡이 없습니다";
        if (message)
            survives([&] { MessageBoxW(hwnd, message, L"라이브러리", MB_OK | MB_ICONINFORMATION); });
    }

    void show_help() {
        survives([&] { MessageBoxW(hwnd, help_text, L"라이브러리", MB_OK); });
    }

private:
    list_ctrl& results() const { return list(IDC_SEARCH_RESULTS); }

    search_source chosen_source() const {
        if (checked(IDC_SEARCH_IN_LIBRARY))
            return search_source::library;
        return checked(IDC_SEARCH_IN_RESULTS) ? search_source::results : search_source::folder;
    }

    // Without a choice the selection is -1, which becomes 0, the any-keyword mode.
    search_mode chosen_mode() const { return static_cast<search_mode>(std::max(0, selection(IDC_SEARCH_MODE))); }

    // A truth search reads no keyword, so its box is turned off.
    void follow_mode() { enable(IDC_SEARCH_KEYWORD, chosen_mode() != search_mode::truth); }
    void follow_source() { enable(IDC_SEARCH_FOLDER, checked(IDC_SEARCH_IN_FOLDER)); }

    void on_create() override {
        list_ctrl& rows = attach_list(IDC_SEARCH_RESULTS, IDC_SEARCH_V_SCROLL, IDC_SEARCH_H_SCROLL);
        SendMessageW(rows.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        // Four visible columns of a third each are wider than the list, so it scrolls sideways.
        // The path column has width 0 and stays out of sight.
        const int third = client_rect_of(rows.hwnd).right / 3;
        rows.insert_column(0, L"Path", LVCFMT_LEFT, 0);
        rows.insert_column(1, L"파일", LVCFMT_LEFT, third);
        rows.insert_column(2, L"아티스트", LVCFMT_LEFT, third);
        rows.insert_column(3, L"제목", LVCFMT_LEFT, third);
        rows.insert_column(4, L"앨범", LVCFMT_LEFT, third);
        // The defaults go in first and `restore` overwrites them, so they stand when no search was
        // saved.
        set_choices(IDC_SEARCH_MODE, mode_names, 0);
        set_checked(IDC_SEARCH_IN_LIBRARY, true);
        if (const std::optional<saved_search> saved = load_saved_search())
            restore(*saved);
        if (choice_count(IDC_SEARCH_CONDITION) == 0)
            for (const wchar_t* condition : offered_conditions)
                add_choice(IDC_SEARCH_CONDITION, condition);
        if (choice_count(IDC_SEARCH_SORT) == 0)
            for (const wchar_t* order : offered_sorts)
                add_choice(IDC_SEARCH_SORT, order);
        // Called once all controls have their values, so that the folder and keyword boxes are on
        // or off to match what was restored.
        follow_source();
        follow_mode();
    }

    void restore(const saved_search& saved) {
        const std::pair<int, const std::vector<std::wstring>*> recent[] = {
            {IDC_SEARCH_FOLDER, &saved.recent_folders},
            {IDC_SEARCH_CONDITION, &saved.recent_conditions},
            {IDC_SEARCH_SORT, &saved.recent_sorts},
        };
        for (auto [id, entries] : recent)
            set_choices(id, *entries);
        // The file holds the tracks but not their shown names, so these are made again, in the
        // same order.
        std::vector<std::wstring> names;
        for (const list_info& track : saved.results)
            names.push_back(shown_file_name(track));
        show_results(saved.results, std::move(names));
        set_checked(IDC_SEARCH_IN_LIBRARY, saved.source == search_source::library);
        set_checked(IDC_SEARCH_IN_RESULTS, saved.source == search_source::results);
        // Whatever number the file held, exactly one of the three sources ends up checked: what is
        // neither library nor results counts as folder.
        set_checked(IDC_SEARCH_IN_FOLDER,
                    saved.source != search_source::library && saved.source != search_source::results);
        const std::pair<int, const std::wstring*> texts[] = {
            {IDC_SEARCH_FOLDER, &saved.folder},
            {IDC_SEARCH_CONDITION, &saved.condition},
            {IDC_SEARCH_SORT, &saved.sort_format},
            {IDC_SEARCH_KEYWORD, &saved.keyword},
        };
        for (auto [id, value] : texts)
            if (!value->empty())
                set_text(id, *value);
        // A mode outside 0 to 2 is ignored, and the default set in `on_create` stays.
        if (saved.mode >= 0 && saved.mode < std::ssize(mode_names))
            select(IDC_SEARCH_MODE, saved.mode);
    }

    void on_destroy() override {
        // Runs while the controls still exist, since their texts are read here. The tracks are
        // moved out, not copied; should the list still ask for a text, the range check in
        // `supply_text` turns it away.
        saved_search search{.source = chosen_source(),
                            .folder = text(IDC_SEARCH_FOLDER),
                            .condition = text(IDC_SEARCH_CONDITION),
                            .keyword = text(IDC_SEARCH_KEYWORD),
                            .mode = std::max(0, selection(IDC_SEARCH_MODE)),
                            .sort_format = text(IDC_SEARCH_SORT),
                            .results = std::move(candidates_)};
        const std::pair<int, std::vector<std::wstring>*> recent[] = {
            {IDC_SEARCH_FOLDER, &search.recent_folders},
            {IDC_SEARCH_CONDITION, &search.recent_conditions},
            {IDC_SEARCH_SORT, &search.recent_sorts},
        };
        // Saves what the boxes offer at this moment. Conditions and sort orders that were merely
        // offered are saved as well, and come from the file the next time.
        for (auto [id, entries] : recent)
            for (int index = 0; index < choice_count(id); ++index)
                entries->push_back(choice_text(id, index));
        // The report is given the main window, as this one is being destroyed.
        if (!save_search(search))
            show_job_ending(main_window_handle(), {.unit = L"검색 결과", .verb = L"저장"},
                            {.total = 1, .failure = write_failure_reason(saved_search_file(), GetLastError())});
    }

    // The list is virtual: row i shows candidate i.
    void show_results(std::vector<list_info> tracks, std::vector<std::wstring> file_names) {
        results().delete_all_items();
        candidates_ = std::move(tracks);
        file_names_ = std::move(file_names);
        // Makes both vectors equally long, so that one range check in `supply_text` covers both. A
        // missing name is shown as empty.
        file_names_.resize(candidates_.size());
        // Set after the tracks are in place, because from here on the list may ask for the text of
        // any row below this count.
        ListView_SetItemCountEx(results().hwnd, candidates_.size(), 0);
    }

    void supply_text(const LVITEMW& cell) const {
        if (!(cell.mask & LVIF_TEXT) || cell.iItem < 0 || cell.iItem >= std::ssize(candidates_))
            return;
        const list_info& track = candidates_[cell.iItem];
        // Must follow the order of the columns made in `on_create`, with the path first.
        const std::wstring* texts[] = {&track.path, &file_names_[cell.iItem], &track.artist, &track.title,
                                       &track.album};
        // Copies into the buffer that the list provides and cuts a longer text: a `cchTextMax` of
        // 260 leaves room for 259 characters and the closing null.
        if (cell.iSubItem >= 0 && cell.iSubItem < std::ssize(texts))
            lstrcpynW(cell.pszText, texts[cell.iSubItem]->c_str(), cell.cchTextMax);
    }

    // The pointers lead into `candidates_` and hold only until `show_results` replaces it.
    track_pointers selected_tracks() {
        track_pointers chosen;
        for (int row : results().get_selected_items())
            chosen.push_back(&candidates_[row]);
        return chosen;
    }

    void show_menu() {
        // The row numbers are noted before the menu opens, so the same rows get new names
        // afterwards even if the selection has changed. Rows past the end are skipped, in case the
        // list has become shorter meanwhile.
        const std::vector<int> rows = results().get_selected_items();
        if (rows.empty())
            return;
        const int command = run_track_menu(point_of(GetMessagePos()), selected_tracks());
        if (command == 0)
            return;
        // A command of the playlist menu may have changed the tracks.
        for (int row : rows)
            if (row < std::ssize(candidates_))
                file_names_[row] = shown_file_name(candidates_[row]);
        // A virtual list keeps no texts of its own, so painting it again is enough to show the new
        // names.
        InvalidateRect(results().hwnd, nullptr, FALSE);
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_SEARCH_RESULTS)
            return 0;
        // The header is the first member of NMLVDISPINFOW, so for this code the reference can be
        // cast back to the whole structure.
        if (notification.code == LVN_GETDISPINFOW)
            supply_text(reinterpret_cast<const NMLVDISPINFOW&>(notification).item);
        else if (notification.code == static_cast<UINT>(NM_RCLICK))
            show_menu();
        else if (notification.code == static_cast<UINT>(NM_DBLCLK))
            play_tracks(selected_tracks());
        return 0;
    }

    // Defined below the command table, which it searches and which in turn needs the complete
    // class.
    void on_command(int id, int code) override;

    std::vector<list_info> candidates_;
    std::vector<std::wstring> file_names_;
};

// Entries with an id answer to a control, entries with a name can become actions. Closing has no
// id here, and the IDOK entry has no name, since finding is already named above.
constexpr window_command<search_window> search_commands[] = {
    window_command<search_window>::of<&search_window::browse_folder>(IDC_SEARCH_BROWSE, L"라이브러리 검색 폴더 열기"),
    window_command<search_window>::of<&search_window::find>(IDC_SEARCH_FIND, L"라이브러리 검색 찾기"),
    window_command<search_window>::of<&search_window::show_help>(IDC_SEARCH_HELP, L"라이브러리 검색 도움말"),
    window_command<search_window>::action(L"라이브러리 검색 닫기", search_window::close_if_open),
    window_command<search_window>::of<&search_window::find>(IDOK),
};

// Built from the table at compile time, so the names and functions of the actions are kept in one
// place.
constexpr auto search_action_items = action_items_of<search_commands>();

void search_window::on_command(int id, int code) {
    switch (id) {
    // Each of the three can turn the folder box on or off, so the check marks are read again
    // whichever was clicked.
    case IDC_SEARCH_IN_LIBRARY:
    case IDC_SEARCH_IN_RESULTS:
    case IDC_SEARCH_IN_FOLDER:
        return follow_source();
    case IDC_SEARCH_MODE:
        if (code == CBN_SELCHANGE)
            follow_mode();
        return;
    default:
        run_button_command<search_window>(*this, search_commands, id);
    }
}

} // namespace

void open_search_window() {
    search_window::open_only([] { return new search_window; });
}

// Uses the scope that the window itself was built with; the two must stay the same for the key
// bindings to fit the window.
search_window_actions::search_window_actions() : table_action_set(search_set_id, search_scope, search_action_items) {}
