/*
 * Runs the scanner window: it holds a list of local files, starts a scan from the chosen mode and
 * shows what came of it. `scan` hands copies of the rows to a `replaygain_scan`, runs that behind
 * a progress window, and afterwards brings the results back to the playlist, the rows and a
 * closing report, in that order. Results refer to rows by index, so the list must not change
 * during a scan, which `run_command` sees to. Removing tags needs no window and works directly on
 * a playlist's selection.
 */
#include "tools/replaygain/replaygain_scanner.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/event_manager.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "shared/tool_windows/work_progress_window.h"
#include "tools/replaygain/replaygain_scan.h"

#include <algorithm>

namespace {

// The same GUID as the scope of the registered action set, which ties the window's keys to those
// actions; change both together.
constexpr GUID scanner_scope = make_guid("{8E171CCE-A88F-405B-B44C-5DDC285B63B4}");
constexpr GUID scan_event_id = make_guid("{463FA225-03C5-428F-869B-632B9984204D}");
constexpr const wchar_t* default_pattern = L"%artist%, %album%";

config_section settings() {
    return config_section(L"vumo_dsp_replaygain.dll");
}

// The choices that the window shows again when it next opens.
struct scan_choices {
    int mode = 0; // 0 for track gain, 1 for album gain, else multi-album gain
    int skip = 0; // only 1 skips the files that have their values
    std::wstring album_pattern;
};

using choice_row = setting_row<scan_choices>;

// Used for loading and for saving alike. With nothing stored, the window starts with track gain,
// no skipping and the default pattern.
constexpr choice_row choice_rows[] = {
    choice_row::at<&scan_choices::mode>(L"scan_mode", 0),
    choice_row::at<&scan_choices::skip>(L"scan_skip", 0),
    choice_row::at<&scan_choices::album_pattern>(L"album_pattern", default_pattern),
};

bool is_local(std::wstring_view path) {
    return path.find(L"://") == std::wstring::npos;
}

// Does nothing when there is no event manager or the event is not registered; otherwise fires the
// first event with the id and stops looking.
void announce_scan() {
    auto manager = first_component<event_manager>();
    if (!manager)
        return;
    for (auto event : components<event_def>())
        if (*event->get_id() == scan_event_id)
            return manager->fire(event_type::event, event.get(), event_manager::no_param);
}

// Hands what the scan's thread reports to the progress window.
class progress_reporter final : public scan_progress {
public:
    void on_file(std::size_t, const std::wstring& name) override { window->show_name(name); }
    void on_percent(int file, int total) override { window->show_percent(file, total); }
    // Set after construction, because the scan needs the reporter and the progress window needs
    // the scan. It must point to the window before `execute` runs, as the calls above do not test
    // it.
    work_progress_window* window = nullptr;
};

} // namespace

// The entry list gets `is_local` as its filter before it takes the selection, so the filter
// applies to these rows too.
replaygain_scanner::replaygain_scanner(const std::vector<list_info*>& selection)
    : only_window(IDD_SCANNER), entries_(is_local) {
    snaps_to_windows = true;
    frame_caption = L"Replaygain 검사";
    key_scope = &scanner_scope;
    entries_.take(selection);
}

void replaygain_scanner::open_window(const std::vector<list_info*>& selection) {
    open_only([&] { return new replaygain_scanner(selection); }, &main_window::get_playlist_hwnd);
}

void replaygain_scanner::on_create() {
    // The columns of values show what a scan measured; they are empty until then.
    entries_.show_in(attach_list(IDC_ENTRIES, IDC_ENTRIES_V_SCROLL, IDC_ENTRIES_H_SCROLL),
                     {L"트랙 게인", L"트랙 피크", L"앨범 게인", L"앨범 피크"});

    scan_choices stored;
    load_settings(settings(), choice_rows, stored);
    // Any stored mode other than 0 and 1 selects multi-album gain; `on_destroy` writes 2 for it.
    set_checked(stored.mode == 0 ? IDC_TRACK_GAIN : stored.mode == 1 ? IDC_ALBUM_GAIN : IDC_MULTI_ALBUM_GAIN, true);
    set_text(IDC_ALBUM_PATTERN, stored.album_pattern);
    set_checked(IDC_SCAN_SKIP, stored.skip == 1);
    // The playlist that is active now is remembered, so the results go there even if the user has
    // switched to another by the time a scan ends. Without one the id stays empty and
    // `update_playlist` does nothing.
    if (play_manager* player = core::get_player(true))
        if (playlist* active = player->get_active_playlist())
            playlist_id_ = or_empty(active->get_id());
}

void replaygain_scanner::on_command(int id, int) {
    run_button_command<replaygain_scanner>(*this, scanner_commands, id);
}

// During a scan the window can still receive commands, but only closing is let through: adding or
// deleting rows would shift the indexes by which the results are matched, and a second scan would
// run over the first.
void replaygain_scanner::run_command(void (replaygain_scanner::*command)()) {
    if (!scanning_ || command == &replaygain_scanner::request_close)
        only_window::run_command(command);
}

void replaygain_scanner::show_help() {
    MessageBoxW(hwnd, L"* 그룹화할수 있게 변수를 설정하십시오\n\n* 예 - %artist%, %album%\n", product_name, MB_OK);
}

void replaygain_scanner::add_menu() {
    // Takes a test for the window having been closed, which can happen while the user is still
    // choosing.
    entries_.add_chosen(hwnd, item(IDC_SCAN_ADD), [this] { return closed(); });
}

void replaygain_scanner::delete_rows() {
    entries_.delete_selected();
}

void replaygain_scanner::scan() {
    const bool multi_album = checked(IDC_MULTI_ALBUM_GAIN);
    const std::wstring pattern = text(IDC_ALBUM_PATTERN).substr(0, 1023);
    // Grouping needs a pattern to form the album keys, so the scan does not start without one.
    if (multi_album && pattern.empty()) {
        MessageBoxW(hwnd, L"멀티 앨범게인은 앨범패턴이 있어야 합니다(예 - %album% )", product_name, MB_OK);
        return;
    }
    const scan_mode mode = multi_album               ? scan_mode::multi_album
                           : checked(IDC_ALBUM_GAIN) ? scan_mode::album
                                                     : scan_mode::track;
    // These three refer to one another, and their order matters: destroyed in reverse, the
    // progress window goes first, while the scan and the reporter that its callbacks use still
    // exist.
    progress_reporter reporter;
    // The scan works on its own copy of the rows; the list's records change only in `show_values`,
    // after the scan.
    replaygain_scan measuring(mode, checked(IDC_SCAN_SKIP), multi_album ? pattern : L"", entries_.records(), reporter);
    work_progress_window progress(
        {IDD_SCAN_PROGRESS, IDC_SCAN_FILE, IDC_SCAN_TOTAL, IDC_SCAN_CANCEL}, [&] { return measuring.execute(); },
        [&] { measuring.cancel(); });
    reporter.window = &progress;
    scanning_ = true;
    progress.run(hwnd);
    scanning_ = false;
    // Done before the test for a closed window, since the files already carry the new values and
    // the playlist should agree with them. It touches no control of this window.
    update_playlist(measuring.entries(), measuring.written(), mode != scan_mode::track);
    // From here on the list and the message boxes need the window. If it was closed during the
    // scan, neither the event nor the report follows.
    if (closed())
        return;
    for (std::size_t index : measuring.written())
        if (index < entries_.records().size())
            show_values(index, measuring.entries()[index], mode != scan_mode::track);
    // The gain and peak cells of the row hold the word for "skipped" and the reason instead. A row
    // is never both written and skipped, so this overwrites no fresh result.
    for (const replaygain_scan::skip& left : measuring.skipped())
        if (left.index < entries_.records().size()) {
            list(IDC_ENTRIES).set_item_text(int(left.index), 5, L"건너뜀");
            list(IDC_ENTRIES).set_item_text(int(left.index), 6, left.reason);
        }
    if (!measuring.written().empty() || !measuring.skipped().empty())
        bring_values_into_view();
    // A cancelled scan fires no event, though a track scan may have tagged some files before the
    // cancel; the report still tells how many.
    if (progress.completed())
        announce_scan();
    report(measuring, !progress.completed());
}

// Updates the row's record together with its cells. After a track scan the album cells are
// emptied, but the record keeps the album values it had.
void replaygain_scanner::show_values(std::size_t row, const list_info& values, bool album) {
    list_info& entry = entries_.records()[row];
    entry.track_gain = values.track_gain;
    entry.track_peak = values.track_peak;
    if (album) {
        entry.album_gain = values.album_gain;
        entry.album_peak = values.album_peak;
    }
    list_ctrl& rows = list(IDC_ENTRIES);
    const int item = static_cast<int>(row);
    // Columns 5 to 8 hold track gain, track peak, album gain and album peak; `scan` and
    // `bring_values_into_view` rely on the same numbers.
    rows.set_item_text(item, 5, format_wide(L"%.2f dB", entry.track_gain).c_str());
    rows.set_item_text(item, 6, format_wide(L"%.6f", entry.track_peak).c_str());
    rows.set_item_text(item, 7, album ? format_wide(L"%.2f dB", entry.album_gain).c_str() : L"");
    rows.set_item_text(item, 8, album ? format_wide(L"%.6f", entry.album_peak).c_str() : L"");
}

// The values stand right of the four columns of names, which fill more than the list's width.
void replaygain_scanner::bring_values_into_view() {
    list_ctrl& rows = list(IDC_ENTRIES);
    RECT last{};
    // Fails when the list has no first row to measure, and then there is nothing to scroll to.
    if (!ListView_GetSubItemRect(rows.hwnd, 0, 8, LVIR_BOUNDS, &last))
        return;
    // With the last column ending at 900 and a client area 700 wide, the list scrolls by 200. When
    // the column is already in view the difference is 0 or less and the list stays put.
    if (const int beyond = last.right - client_rect_of(rows.hwnd).right; beyond > 0)
        ListView_Scroll(rows.hwnd, beyond, 0);
    // The list was given scroll bars of its own in `on_create`, so they are placed again to match
    // the new position.
    rows.place_scroll_bars();
}

// The end of every scan, with what it wrote, what it left alone and what it could not measure.
void replaygain_scanner::report(const replaygain_scan& finished, bool cancelled) {
    const std::size_t total = finished.entries().size(), written = finished.written().size();
    job_tally tally{.total = total, .done = written, .cancelled = cancelled};
    const auto name_of = [&](std::size_t index) {
        return core::title_format(L"$fname(%file%).$fext(%file%)", &finished.entries()[index]);
    };
    // A file that could not be opened or written was not left alone by choice: it failed.
    std::vector<replaygain_scan::skip> left;
    for (const replaygain_scan::skip& each : finished.skipped())
        if (each.failed)
            tally.failures.push_back(failed_item(name_of(each.index), each.reason));
        else
            left.push_back(each);
    // At most 20 names are listed, to keep the message short: for 25 files the heading says 25, 20
    // names follow and the last line counts the other 5.
    if (!left.empty()) {
        constexpr std::size_t listed_at_most = 20;
        std::wstring skipped = format_wide(L"건너뛴 파일 %d개:\n", int(left.size()));
        for (std::size_t shown = 0; shown < std::min(left.size(), listed_at_most); ++shown)
            skipped += L"\n" + name_of(left[shown].index) + L" (" + left[shown].reason + L")";
        if (left.size() > listed_at_most)
            skipped += format_wide(L"\n… 외 %d개", int(left.size() - listed_at_most));
        tally.notes.push_back(skipped);
    }
    // The scan keeps no reason for these, so they appear by name alone.
    for (std::size_t index : finished.unmeasured())
        tally.failures.push_back(name_of(index));
    const std::wstring all_written = format_wide(
        L"검사를 마쳤습니다\n\n파일 %d개 가운데 %d개에 Replaygain 태그를 썼습니다", int(total), int(written));
    show_job_ending(
        hwnd, {.unit = L"파일", .verb = L"기록", .object = L"Replaygain 태그", .all_done_line = all_written}, tally);
}

// By the playlist's id, which stays when the playlist is renamed, and by each entry's id.
void replaygain_scanner::update_playlist(const std::vector<list_info>& measured,
                                         const std::vector<std::size_t>& written, bool album) const {
    play_manager* player = core::get_player(true);
    playlist* list = player && !playlist_id_.empty() ? player->find_playlist(playlist_id_.c_str()) : nullptr;
    if (!list)
        return;
    for (std::size_t index : written) {
        const list_info& values = measured[index];
        // An entry without an id cannot be found in the playlist, so it is passed over.
        if (values.entry_id.empty())
            continue;
        // Looked up afresh, since entries may have moved or gone during the scan; one that is gone
        // is passed over.
        const int position = list->find_entry(values.entry_id.c_str());
        const list_info* entry = position >= 0 && position < list->count() ? list->entry_at(position) : nullptr;
        if (!entry)
            continue;
        // Starts from the entry as the playlist holds it now and replaces only the gains and
        // peaks, so other changes made during the scan survive. Putting the scan's copy back would
        // undo them.
        list_info updated = *entry;
        updated.track_gain = values.track_gain;
        updated.track_peak = values.track_peak;
        if (album) {
            updated.album_gain = values.album_gain;
            updated.album_peak = values.album_peak;
        }
        list->update_entry(values.entry_id.c_str(), updated);
    }
}

// Messages go through after each file, and rows may go meanwhile (deleted, or their list closed): every row is
// therefore settled before the first file is written, and the files are written from copies of the rows.
void replaygain_scanner::remove_tags(const std::vector<list_info*>& selection) {
    std::vector<list_info> files;
    for (list_info* entry : selection) {
        // The stream is opened only to see that the file can be reached, and is released at once.
        // Null rows, network paths and unreachable files keep their values.
        if (!entry || !is_local(entry->path) || !core::create_stream(entry->path.c_str(), false))
            continue;
        // Copied before the row is cleared. The rows are zeroed ahead of the writing and stay so
        // even if a tag update fails later.
        files.push_back(*entry);
        entry->track_gain = entry->track_peak = entry->album_gain = entry->album_peak = 0;
    }
    for (list_info& file : files) {
        if (component_ptr<stream> source = core::create_stream(file.path.c_str(), false))
            if (component_ptr<tag> fields = core::create_tag(source.get(), &file)) {
                for (const wchar_t* name : {L"replaygain_track_gain", L"replaygain_track_peak",
                                            L"replaygain_album_gain", L"replaygain_album_peak"})
                    fields->set_field(name, L"");
                // The four fields are set first and stored by one update for the file. The result
                // is not looked at, so a failure does not stop the remaining files.
                fields->update();
            }
        // Keeps the program responding between files. No pointer from `selection` is used after
        // this point, as handling a message may have ended the row it refers to.
        utility::message_pump();
    }
}

void replaygain_scanner::request_close() {
    // Posted rather than sent, so the window closes only after the command that is running has
    // returned.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void replaygain_scanner::on_destroy() {
    // Saved on closing, whether or not a scan was run, by reading the controls while they still
    // exist. The checkbox is stored as 1 or 0, and the pattern is cut to 511 characters.
    save_settings(settings(), choice_rows,
                  scan_choices{.mode = checked(IDC_TRACK_GAIN)   ? 0
                                       : checked(IDC_ALBUM_GAIN) ? 1
                                                                 : 2,
                               .skip = checked(IDC_SCAN_SKIP),
                               .album_pattern = text(IDC_ALBUM_PATTERN).substr(0, 511)});
}
