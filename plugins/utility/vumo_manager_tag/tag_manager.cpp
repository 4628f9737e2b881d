/*
 * Drives a dialog that edits tags or file names of the selected tracks in one batch. Opening it
 * copies the records, and settings fill the boxes. Preview and run both hand the boxes' texts to
 * edited_records, so a preview shows the same computation that a run writes. A run computes on the
 * UI thread, writes on the worker thread of a modal progress window, joins it, and then updates
 * the playlist and library, its own records and the settings, before it fires an event and
 * reports. The order of tag_mode ties together the mode buttons, the stored mode and the report's
 * wording.
 */
#include "plugins/utility/vumo_manager_tag/tag_manager.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/tags/script_errors.h"
#include "common/ui/list_ctrl.h"
#include "contracts/event_manager.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/utility/vumo_manager_tag/messages.h"
#include "plugins/utility/vumo_manager_tag/resource.h"

#include <commctrl.h>

#include <algorithm>

#include <initializer_list>
#include <thread>

namespace {

// The first bounds the numbered settings rows of a box, the second is handed to recent_list when
// remember_formats adds a text.
constexpr int recent_count = 100, recent_kept = 20;

// Each box keeps its text and, under numbered keys from 00 on, the texts last used in it.
struct box_setting {
    // The recent_keys entry is a printf format for the numbered keys, so number 7 of the artist
    // box is stored under "recent-artist 07". The member pointer lets texts() fill tag_texts in a
    // loop instead of naming each field.
    int id;
    const wchar_t* key;
    const wchar_t* recent_keys;
    std::wstring tag_texts::*text;
};

// Loading, storing, reading and remembering all loop over this table, so a new box needs a row
// here and a member in tag_texts. The keys are what is stored: changing one loses the texts users
// have saved under it.
constexpr box_setting boxes[] = {
    {IDC_ARTIST, L"artist", L"recent-artist %02d", &tag_texts::artist},
    {IDC_ALBUM, L"album", L"recent-album %02d", &tag_texts::album},
    {IDC_YEAR, L"year", L"recent-year %02d", &tag_texts::year},
    {IDC_GENRE, L"genre", L"recent-genre %02d", &tag_texts::genre},
    {IDC_TRACK, L"track", L"recent-track %02d", &tag_texts::track},
    {IDC_TITLE, L"title", L"recent-title %02d", &tag_texts::title},
    {IDC_SOURCE_FORMAT, L"source-format", L"recent-source-format %02d", &tag_texts::source_format},
    {IDC_PATTERN, L"dest-pattern", L"recent-dest-pattern %02d", &tag_texts::pattern},
    {IDC_RENAME_FORMAT, L"rename-format", L"recent-rename-format %02d", &tag_texts::rename_format},
};

// What the boxes offer until the user has texts of his own there: the special values of the help for the fields, and
// for the patterns and names, the usual forms. The file name is the usual source.
struct offered_texts {
    // The first entry matters most: load_settings puts it into the box itself when the id is also
    // in prefilled_boxes.
    int id;
    std::initializer_list<const wchar_t*> entries;
};

const offered_texts offered[] = {
    {IDC_ARTIST, {L"%remove%"}},
    {IDC_ALBUM, {L"%remove%"}},
    {IDC_YEAR, {L"%remove%"}},
    {IDC_GENRE, {L"%remove%"}},
    {IDC_TRACK, {L"%autotrack%", L"%remove%"}},
    {IDC_TITLE, {L"$fname(%file%)", L"%remove%"}},
    {IDC_SOURCE_FORMAT, {L"$fname(%file%)"}},
    {IDC_PATTERN, {L"%artist% - %title%", L"%track%. %title%", L"[%album%] %title%"}},
    {IDC_RENAME_FORMAT, {L"%artist% - %title%", L"$num(%track%,2). %title%", L"%artist% - %album% - %title%"}},
};

// Filled in only for the boxes whose text is the usual one; a field box left empty changes nothing.
constexpr int prefilled_boxes[] = {IDC_SOURCE_FORMAT, IDC_PATTERN};

// In the order of tag_mode, because mode() casts the index of the checked button straight to the
// enum and the settings store that same number.
constexpr int mode_buttons[] = {IDC_MODE_FIELDS, IDC_MODE_PATTERN, IDC_MODE_REMOVAL, IDC_MODE_RENAME};

constexpr const wchar_t* help_lines[] = {
    L"1. 기능 - 태그나 파일이름을 일괄적으로 수정할 때 사용할 수 있습니다",
    L"2. 주의 - 필드 컨트롤이 빈란이면 해당 필드를 업데이트 하지 않습니다",
    L"3. 태그 편집시 %remove%의 의미는 해당 필드를 지우는 의미입니다",
    L"4. 트랙 필드에서 %autotrack%의 의미는 자동으로 트랙을 증가시킵니다",
    L"5. 파일 이름 변경시 해당 파일이 재생중이면 파일이름이 변경되지 않습니다",
    L"6. 미리 보기를 통해 오류를 최소화 할 수 있습니다",
    L"",
    L"7. 예제",
    L"*첫번째 예제(태그 수정 - 일반적인 값 사용)",
    L"아티스트 -> Skylark, 앨범 -> Harbor",
    L"설명-->선택된 파일들의 아티스트를 \"Skylark\"로, 앨범 필드를 \"Harbor\"으로 동시에 수정합니다.",
    L"",
    L"*두번째 예제(태그 수정 - 수식 사용)",
    L"가령 파일명이 Skylark - The Castle On The Hill.mp3 일 경우",
    L"아티스트 -> $put(\"pos\",find(fname(%file%),\"-\"))$trim(mid(fname(%file%),get(pos),0))",
    L"타이틀 -> $put(\"pos\",find(fname(%file%),\"-\"))$trim(mid(fname(%file%),len(fname(%file%)),add2(get(pos),2)))",
    L"설명-->선택된 파일들의 패턴을 이용하여 -를 찾아서 아티스트, 타이틀 필드를 추출합니다.",
    L"",
    L"*세번째 예제",
    L"아티스트 -> %remove% , 트랙 -> %autotrack%, 앨범 -> %artist%",
    L"설명-->아티스트 필드를 앨범 필드에 복사후 아티스트 필드는 지우고 트랙은 자동증가 시킵니다",
    L"",
    L"*네번째 예제(태그 수정 - 패턴 추출)",
    L"가령 파일명이 Skylark - The Castle On The Hill.mp3 일 경우",
    L"원본 포멧 -> $fname(%file%) , 적용패턴 -> %artist% - %title%",
    L"설명-->파일명의 일정 패턴을 이용하여 아티스트, 타이틀 필드를 추출합니다.",
    L"두번째 예제와 동일 역할.",
    L"",
    L"*다섯번째 예제 (파일이름 수정)",
    L"태그 필드를 이용하여 파일명을 수정할 수 있습니다",
    L"%aritst% - %title%",
    L"",
};

// Only files have tags to write and names to change: a station or a CD track is left out, and its address never opened.
bool is_file(const list_info& record) {
    // Judged by the path alone: one that contains a scheme separator is no file, and nothing is
    // opened to find out.
    return record.path.find(L"://") == std::wstring::npos;
}

std::wstring file_name_of(const list_info& record) {
    return core::title_format(L"$fname(%file%).$fext(%file%)", &record);
}

struct box_values {
    std::wstring text;
    std::vector<std::wstring> recent;
};

using box_row = setting_row<box_values>;

struct box_rows {
    box_row rows[2];
};

box_rows rows_of(const box_setting& box) {
    return {{box_row::at<&box_values::text>(box.key),
             box_row::at<&box_values::recent>(box.recent_keys).numbered(0, recent_count)}};
}

// The defaults apply on the first start: field editing, with the library updated. The mode is kept
// as a plain int because a stored value may lie outside tag_mode; load_settings clamps it.
struct run_choices {
    int mode = 0;
    bool library = true;
};

using choice_row = setting_row<run_choices>;

constexpr choice_row choice_rows[] = {
    choice_row::at<&run_choices::mode>(L"type", 0),
    choice_row::at<&run_choices::library>(L"library", true),
};

// The preview of tag edits: one row a record.
class tag_preview final : public framed_dialog {
public:
    // Keeps a reference to the records, not a copy, so the caller's vector must outlive the
    // dialog. In tag_manager::preview it is a local that stays alive until the modal run returns.
    explicit tag_preview(const std::vector<list_info>& records) : framed_dialog(IDD_TAG_PREVIEW), records_(records) {
        frame_caption = L"미리보기(태그 편집)";
    }

private:
    void on_create() override {
        list_ctrl& rows = attach_list(IDC_PREVIEW_LIST, IDC_PREVIEW_V_SCROLL, IDC_PREVIEW_H_SCROLL);
        RECT client{};
        GetClientRect(item(IDC_PREVIEW_LIST), &client);
        // The three text columns take a quarter of the width each, and the other three 40 + 50 +
        // 70 = 160 pixels together. At a client width of 640 that is 3 * 160 + 160 = 640, an exact
        // fit; a narrower list has to scroll sideways.
        const int quarter = client.right / 4;
        const std::pair<const wchar_t*, int> columns[] = {{L"트랙", 40},      {L"아티스트", quarter},
                                                          {L"앨범", quarter}, {L"타이틀", quarter},
                                                          {L"연도", 50},      {L"장르", 70}};
        for (int column = 0; column < int(std::size(columns)); ++column)
            rows.insert_column(column, columns[column].first, LVCFMT_LEFT, columns[column].second, column);
        for (int row = 0; row < int(records_.size()); ++row) {
            const list_info& record = records_[row];
            // A record without any tag would be an empty row that nobody could tell from the next,
            // so its artist cell shows the file name instead. For a path without a backslash,
            // rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
            const bool blank = record.track == 0 && record.artist.empty() && record.album.empty() &&
                               record.title.empty() && record.date.empty() && record.genre.empty();
            // Track 0 stands for no track and shows as an empty cell. The temporary string behind
            // c_str() lives until the call returns.
            rows.insert_item(row, record.track ? std::to_wstring(record.track).c_str() : L"");
            const std::wstring artist =
                blank ? L"[파일명]" + record.path.substr(record.path.rfind(L'\\') + 1) : record.artist;
            // Same order as the columns after the track, hence column + 1 below. The artist comes
            // from the local copy, which may hold the file name.
            const std::wstring* texts[] = {&artist, &record.album, &record.title, &record.date, &record.genre};
            for (int column = 0; column < 5; ++column)
                rows.set_item_text(row, column + 1, texts[column]->c_str());
        }
    }

    const std::vector<list_info>& records_;
};

class name_preview final : public framed_dialog {
public:
    explicit name_preview(const std::vector<list_info>& records) : framed_dialog(IDD_NAME_PREVIEW), records_(records) {
        frame_caption = L"미리보기(파일이름 변경)";
    }

private:
    // Shows the display of each edited record, which edited_records has replaced with the new file
    // name.
    void on_create() override {
        for (const list_info& record : records_)
            add_choice(IDC_PREVIEW_LIST, record.display);
    }

    const std::vector<list_info>& records_;
};

// Runs the writes on a thread of its own while it is shown, and closes when they are done.
class run_progress final : public framed_dialog {
public:
    // Takes both vectors by value, so the worker reads copies that nobody else touches while it
    // runs.
    run_progress(tag_mode mode, std::vector<list_info> originals, std::vector<list_info> edited)
        : framed_dialog(IDD_TAG_PROGRESS), mode_(mode), originals_(std::move(originals)), edited_(std::move(edited)) {}
    // Destroying a std::thread that is still joinable ends the process, and the worker uses
    // members of this object, so it has to be finished before they go.
    ~run_progress() override { wait(); }

    // Filled by the worker without a lock: read it only after wait() has returned.
    std::vector<applied_edit> results;

    // The writes may go on after the window is gone, when its owner closed it.
    void wait() {
        if (worker_.joinable())
            worker_.join();
    }

private:
    void on_create() override {
        // The handle is copied so that the worker does not read a member that the UI thread may
        // change when the window goes.
        HWND window = hwnd;
        worker_ = std::thread([this, window] {
            results = apply_edits(mode_, originals_, edited_);
            // Posted rather than sent: a send would block the worker until the UI thread answered,
            // and that thread may already be waiting in wait() for the worker to end.
            PostMessageW(window, msg_run_done, 0, 0);
        });
    }
    void on_cancel() override {} // the run cannot be stopped half way
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == msg_run_done) {
            close(IDOK);
            return TRUE;
        }
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

    tag_mode mode_;
    std::vector<list_info> originals_, edited_;
    std::thread worker_;
};

} // namespace

// Owns copies of the records, so the dialog does not depend on the playlist's items staying alive
// while it is open.
tag_manager::tag_manager(std::vector<list_info> records) : only_window(IDD_TAG_MANAGER), records_(std::move(records)) {
    snaps_to_windows = true;
    frame_caption = L"태그 관리";
    opens_beside_player = true;
    key_scope = &tag_manager_scope;
}

void tag_manager::open_window(const std::vector<list_info*>& selection) {
    open_only([&] {
        std::vector<list_info> records;
        for (const list_info* record : selection)
            if (record && is_file(*record))
                records.push_back(*record);
        return new tag_manager(std::move(records));
    });
}

// Remembers the id of the playlist that was active at opening, not its pointer. run_edits looks it
// up again after the writes, since the playlist may be gone or another one active by then.
void tag_manager::on_create() {
    load_settings();
    show_files();
    if (play_manager* player = core::get_player(true))
        if (playlist* active = player->get_active_playlist())
            playlist_key_ = active->get_id();
}

void tag_manager::load_settings() {
    const config_section settings = own_config_section();
    run_choices stored;
    ::load_settings(settings, choice_rows, stored);
    // The clamp makes sure one button ends up checked even with a damaged setting: a stored 7
    // selects renaming (3), a stored -1 the fields (0).
    for (int index = 0; index < 4; ++index)
        set_checked(mode_buttons[index], index == std::clamp(stored.mode, 0, 3));
    set_checked(IDC_LIBRARY, stored.library);
    for (const box_setting& box : boxes) {
        box_values stored_box;
        ::load_settings(settings, rows_of(box).rows, stored_box);
        for (const std::wstring& entry : stored_box.recent)
            add_choice(box.id, entry);
        set_text(box.id, stored_box.text);
    }
    for (const auto& [id, entries] : offered) {
        // Stored texts win over the offered ones. As store_settings saves the whole list of a box,
        // the offered entries come back as stored ones next time, and this test then skips the
        // prefilling too: a pattern box that the user emptied stays empty.
        if (choice_count(id) > 0)
            continue;
        for (const wchar_t* entry : entries)
            add_choice(id, entry);
        if (text(id).empty() && std::ranges::find(prefilled_boxes, id) != std::end(prefilled_boxes))
            set_text(id, *entries.begin());
    }
    // Comes last because it reads the mode from the buttons set above.
    enable_boxes();
}

// Reads everything from the controls, so it must run while they still exist. Boxes that are
// disabled in the current mode are saved as well and keep their texts.
void tag_manager::store_settings() const {
    const config_write_burst burst;
    const config_section settings = own_config_section();
    save_settings(settings, choice_rows,
                  run_choices{.mode = static_cast<int>(mode()), .library = checked(IDC_LIBRARY)});
    for (const box_setting& box : boxes)
        save_settings(settings, rows_of(box).rows, box_values{text(box.id), choices(box.id)});
}

tag_mode tag_manager::mode() const {
    for (int index = 0; index < 4; ++index)
        if (checked(mode_buttons[index]))
            return static_cast<tag_mode>(index);
    // Reached when no button is checked; callers can rely on a valid mode.
    return tag_mode::fields;
}

// Collects disabled boxes too; the mode passed along to edited_records decides which texts count.
tag_texts tag_manager::texts() const {
    tag_texts result;
    for (const box_setting& box : boxes)
        result.*box.text = text(box.id);
    return result;
}

// Removal matches none of the three tests and leaves all the boxes disabled, as it needs no text.
void tag_manager::enable_boxes() {
    const tag_mode current = mode();
    enable({IDC_ARTIST, IDC_ALBUM, IDC_YEAR, IDC_GENRE, IDC_TRACK, IDC_TITLE}, current == tag_mode::fields);
    enable({IDC_SOURCE_FORMAT, IDC_PATTERN}, current == tag_mode::pattern);
    enable(IDC_RENAME_FORMAT, current == tag_mode::rename);
}

void tag_manager::show_files() {
    std::vector<std::wstring> names;
    for (const list_info& record : records_)
        names.push_back(file_name_of(record));
    set_choices(IDC_FILES, names);
}

void tag_manager::show_help() {
    std::wstring text;
    for (const wchar_t* line : help_lines)
        text += std::wstring(line) + L"\n";
    MessageBoxW(hwnd, text.c_str(), product_name, MB_OK);
}

// Writes nothing: the edited copies are computed, shown and dropped. Removal has no values to show
// and gets a message with the number of files instead.
void tag_manager::preview() {
    const tag_mode current = mode();
    if (current == tag_mode::removal)
        return void(MessageBoxW(
            hwnd,
            format_wide(L"태그 삭제는 미리 볼 값이 없습니다.\n실행하면 선택한 파일 %d개의 태그를 모두 지웁니다.",
                        int(records_.size()))
                .c_str(),
            product_name, MB_OK | MB_ICONINFORMATION));
    const std::vector<list_info> edited = edited_records(current, texts(), records_);
    if (current == tag_mode::rename)
        name_preview(edited).run(hwnd);
    else
        tag_preview(edited).run(hwnd);
}

// A removal cannot be undone: it is asked for, with the number of files, before anything is written.
void tag_manager::run_edits() {
    // Read once and used to the end, so that the question, the writes and the report all speak of
    // the same mode.
    const tag_mode current = mode();
    // With all six boxes empty a run would change nothing, so it is stopped with a hint. One
    // filled box is enough, and %remove% counts as a value.
    if (const tag_texts typed = texts(); current == tag_mode::fields && typed.artist.empty() && typed.album.empty() &&
                                         typed.year.empty() && typed.genre.empty() && typed.track.empty() &&
                                         typed.title.empty()) {
        MessageBoxW(hwnd, L"바꿀 필드의 값을 하나 이상 입력하십시오: 비어 있는 필드는 그대로 둡니다", product_name,
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The second button is the default, so pressing Enter by habit answers No. An empty selection
    // skips the question and goes on to the report, which says that no file was selected.
    if (current == tag_mode::removal && !records_.empty() &&
        MessageBoxW(hwnd,
                    format_wide(L"선택한 파일 %d개의 태그를 모두 지웁니다.\n지운 태그는 되돌릴 수 없습니다.\n\n"
                                L"계속하겠습니까?",
                                int(records_.size()))
                        .c_str(),
                    product_name, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    // The message box runs its own message loop, in which this window can be closed. What follows
    // reads the controls, so it must not go on after that.
    if (closed())
        return;
    // Read before the run, because the checkbox may be gone with the window once the writes are
    // done.
    const bool update_library = checked(IDC_LIBRARY);
    std::vector<list_info> originals = records_;
    std::vector<std::wstring> unmatched;
    const std::vector<list_info> edited = edited_records(current, texts(), records_, &unmatched);
    // The progress window gets its own copy of the originals; the ones here are still needed for
    // follow_results and the report.
    run_progress progress(current, originals, edited);
    progress.run(hwnd);
    // run() also returns when the progress window was closed from outside with writes still going
    // on. Joining here makes the results complete and readable from this thread.
    progress.wait();
    std::vector<list_info> results;
    for (const applied_edit& each : progress.results)
        results.push_back(each.result);
    playlist* list = nullptr;
    if (play_manager* player = core::get_player(true); player && !playlist_key_.empty())
        list = player->find_playlist(playlist_key_.c_str());
    // Done even when this window was closed meanwhile: the files have changed, and the playlist
    // and library must follow them.
    follow_results(originals, results, list, update_library);
    if (!closed()) {
        // The next run has to start from what the files hold now. After a.mp3 became b.mp3, the
        // old record would still point to a.mp3. The size test keeps the old records if there is
        // not one result for each.
        if (results.size() == records_.size())
            records_ = results;
        if (current == tag_mode::rename)
            show_files();
        // Before storing, so that the texts just added to the lists are saved with them.
        remember_formats();
        store_settings();
    }
    fire_done_event();
    report(current, originals, progress.results, unmatched);
}

// Walks the event definitions by index until none is left or the wanted id turns up. It fires once
// a run has ended, whatever became of the single files, and does nothing when there is no event
// manager.
void tag_manager::fire_done_event() {
    for (int index = 0;; ++index) {
        const component_ptr<event_def> event(
            static_cast<event_def*>(core::enum_create_component(event_def::kind, index)));
        if (!event)
            break;
        if (*event->get_id() == tag_edit_done_event_id) {
            if (auto events = first_component<event_manager>())
                events->fire(event_type::event, event.get(), event_manager::no_param);
            break;
        }
    }
}

// After the run, so that the playlist and the library show what the files hold while the user reads its end: what
// was changed, what was already so, what did not follow the pattern and which files failed, each with why.
void tag_manager::report(tag_mode mode, const std::vector<list_info>& originals,
                         const std::vector<applied_edit>& applied, const std::vector<std::wstring>& unmatched) {
    // Indexed by the value of tag_mode, so the order must match the enum.
    static constexpr job_words words_of_mode[] = {
        {.unit = L"파일", .verb = L"수정", .object = L"태그"},
        {.unit = L"파일", .verb = L"수정", .object = L"태그"},
        {.unit = L"파일", .verb = L"삭제", .object = L"태그"},
        {.unit = L"파일", .verb = L"변경", .object = L"이름"},
    };
    job_tally tally;
    std::size_t unchanged = 0;
    for (std::size_t index = 0; index < std::min(originals.size(), applied.size()); ++index) {
        const applied_edit& edit = applied[index];
        // Failure is tested first because a failed write returns the original record: the
        // comparison below would count it as unchanged. With five files, of which one failed, one
        // was already so and three changed, total is 4, done is 3 and unchanged is 1.
        if (!edit.failure.empty()) {
            tally.failures.push_back(failed_item(edit.result.path, edit.failure));
        } else if (edit.result == originals[index]) {
            ++unchanged;
            continue;
        } else {
            ++tally.done;
        }
        ++tally.total;
    }
    // A reason is set when there is nothing to count, either without files or with all of them
    // unchanged. The note on unchanged files is added only beside others that changed or failed.
    if (originals.empty())
        tally.nothing_reason = L"선택한 파일이 없습니다";
    else if (tally.total == 0)
        tally.nothing_reason = mode == tag_mode::rename ? L"바뀐 이름이 없습니다" : L"바뀐 값이 없습니다";
    else if (unchanged > 0)
        tally.notes.push_back(format_wide(mode == tag_mode::rename ? L"파일 %d개는 이미 그 이름이어서 그대로 두었습니다"
                                                                   : L"파일 %d개는 바뀐 값이 없어 그대로 두었습니다",
                                          int(unchanged)));
    if (!unmatched.empty()) {
        // Keeps the message short: with seven unmatched names it lists five and an ellipsis, while
        // the count still says 7.
        constexpr std::size_t named_at_most = 5;
        std::wstring names;
        for (std::size_t index = 0; index < std::min(unmatched.size(), named_at_most); ++index)
            names += (index ? L", " : L"") + unmatched[index];
        if (unmatched.size() > named_at_most)
            names += L" …";
        tally.notes.push_back(format_wide(L"이름 %d개가 패턴과 맞지 않았습니다: %s", int(unmatched.size()), names));
    }
    // A closed window cannot own the message, so the report then appears without an owner.
    show_job_ending(closed() ? nullptr : hwnd, words_of_mode[static_cast<int>(mode)], tally);
}

// Adds to the lists only texts that work as formats. Each is tried on a sample track: a plain word
// comes out as typed and is skipped, as is a format whose result holds an error text.
void tag_manager::remember_formats() {
    for (const box_setting& box : boxes) {
        const std::wstring typed = text(box.id);
        if (typed.empty())
            continue;
        const std::wstring result = format_sample_track(typed);
        if (!equal_ignoring_case(result, typed) && !is_script_error(result)) {
            utility::recent_list(item(box.id), typed.c_str(), recent_kept);
            // Sets the box to the typed text again, so that it stands there whatever the change of
            // the list did to the edit field.
            set_text(box.id, typed);
        }
    }
}

// The mode buttons are handled here, and their notifications other than a click are dropped. Other
// ids are looked up in the command table.
void tag_manager::on_command(int id, int code) {
    switch (id) {
    case IDC_MODE_FIELDS:
    case IDC_MODE_PATTERN:
    case IDC_MODE_REMOVAL:
    case IDC_MODE_RENAME:
        if (code == BN_CLICKED)
            enable_boxes();
        return;
    default:
        run_button_command<tag_manager>(*this, tag_manager_commands, id);
    }
}

LRESULT tag_manager::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // Windows sends WM_DESTROY to a parent before its children are destroyed, so the boxes can
    // still be read here. This saves changes that were typed but never run.
    if (message == WM_DESTROY)
        store_settings();
    return framed_dialog::dialog_proc(message, wparam, lparam);
}
