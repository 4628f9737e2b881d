/*
 * Runs the window in which jobs are gathered, options chosen and a conversion started. While it is
 * open its controls hold the options: `read_settings` fills them from the stored section,
 * `write_settings` stores them again when the window is destroyed, and `settings_for_run` checks
 * them and copies them for a run. The silence settings are the exception, kept in the object that
 * `current_silence_settings` answers. The job list owns the records, and each change to their
 * order or content has to be written to the visible rows as well.
 */
#include "tools/convert/convert_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/tags/script_errors.h"
#include "common/ui/config_container.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/string_table.h"
#include "common/ui/window.h"
#include "contracts/config_page.h"
#include "contracts/main_window.h"
#include "contracts/menu_manager.h"
#include "contracts/writer.h"
#include "tools/convert/convert_dialogs.h"
#include "tools/convert/silence_settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr GUID convert_scope = make_guid("{95AB8F21-C343-42BE-9A8D-38629FABB6EC}");
constexpr int recent_entries = 20;
constexpr int recent_keys = 100;

struct priority_choice {
    const wchar_t* text;
    int value;
};
// The order here is the order in the list box, so a selection is an index into this table. What
// gets stored is the value, which lets rows change places without changing a saved choice.
constexpr priority_choice priorities[] = {
    {L"가장 낮게", -15},   {L"매우 낮게", -2}, {L"보통보다 낮게", -1}, {L"보통", 0},
    {L"보통보다 높게", 1}, {L"매우 높게", 2},  {L"가장 높게", 15},
};
// The format of a first run, where it is there; otherwise the first of the list.
constexpr const wchar_t* default_encoder = L"MP3 Encoder (Based LAME)";
// The index is the value that `convert_settings::replaygain_mode` takes.
constexpr const wchar_t* replaygain_modes[] = {L"사용하지 않음", L"트랙", L"앨범"};

config_section settings() {
    return config_section(L"convert");
}

// What the window keeps between runs.
struct stored_choices {
    // 0 for track mode, 1 for album mode; any other value is read as multi-album mode.
    int type = 0;
    std::wstring album_pattern;
    bool tag = true;
    bool cue_sheet = true;
    bool utf8_sheets = false;
    // A thread priority from the table above, not a position in the list.
    int priority = 0;
    std::wstring encoder;
    int replaygain = 0;
    // The slider's position, in hundredths of a decibel: -1200 to 1200 stands for -12 to 12 dB.
    int replaygain_db = 0;
    std::vector<std::wstring> recent_folders;
    std::vector<std::wstring> recent_file_names;
    std::wstring folder;
    std::wstring file_name;
    bool remove_silence = false;
    int silence_type = 1; // 0 for the peak level
    // Its `peak_level` has no row of its own below; `silence_type` carries it.
    silence_settings silence;
};

std::wstring music_folder() {
    return default_media_folder();
}

using choice_row = setting_row<stored_choices>;
using C = stored_choices;

// The keys are the stored form, so a renamed one no longer finds what was saved under it. The
// folder's default is given as a function, because the table is built at compile time and the
// folder is known only at run time.
constexpr choice_row choice_rows[] = {
    choice_row::at<&C::type>(L"type", 0),
    choice_row::at<&C::album_pattern>(L"album_pattern", L"%artist% - %album%"),
    choice_row::at<&C::tag>(L"tag", true),
    choice_row::at<&C::cue_sheet>(L"cuesheet", true),
    choice_row::at<&C::utf8_sheets>(L"utf8", false),
    choice_row::at<&C::priority>(L"priority", 0),
    choice_row::at<&C::encoder>(L"encoder"),
    choice_row::at<&C::replaygain>(L"replaygain", 0),
    choice_row::at<&C::replaygain_db>(L"replaygain_db", 0),
    choice_row::at<&C::recent_folders>(L"recent_folder%02d").numbered(0, recent_keys),
    choice_row::at<&C::recent_file_names>(L"recent_file%02d").numbered(0, recent_keys),
    choice_row::at<&C::folder>(L"folder", &music_folder),
    choice_row::at<&C::file_name>(L"filename", L"$fname(%file%)"),
    choice_row::at<&C::remove_silence>(L"remove_silence", false),
    choice_row::at<&C::silence_type>(L"silence_type", 1),
    choice_row::at<&C::silence, &silence_settings::window_ms>(L"silence_rms", 100),
    choice_row::at<&C::silence, &silence_settings::cut_db>(L"silence_db", -40),
    choice_row::at<&C::silence, &silence_settings::region_ms>(L"silence_track", 5000),
};

stored_choices read_choices() {
    stored_choices stored;
    load_settings(settings(), choice_rows, stored);
    return stored;
}

bool is_job(std::wstring_view path) {
    return path.find(L"://") == path.npos || starts_with_ignoring_case(path, L"cdda://");
}

bool is_valid_file_format(const std::wstring& format) {
    // The format is tried on a sample track, and its result is searched for an error.
    return !holds_script_error(format_sample_track(format));
}

std::wstring preamp_label(int position) {
    // Position 150 shows "1.50 dB(90.50 dB)".
    return format_wide(L"%.2f dB(%.2f dB)", position * 0.01, position * 0.01 + 89);
}

} // namespace

convert_window::convert_window(const std::vector<list_info*>& selection) : only_window(IDD_CONVERT), jobs_(is_job) {
    snaps_to_windows = true;
    key_scope = &convert_scope;
    jobs_.take(selection);
}

void convert_window::open_window(const std::vector<list_info*>& selection) {
    open_only([&] { return new convert_window(selection); }, &main_window::get_playlist_hwnd);
}

void convert_window::on_create() {
    jobs_.show_in(attach_list(IDC_JOBS, IDC_JOBS_V_SCROLL, IDC_JOBS_H_SCROLL));
    attach_slider(IDC_PREAMP, -1200, 1200, preamp_label);
    std::vector<std::wstring> priority_texts;
    for (const priority_choice& choice : priorities)
        priority_texts.emplace_back(choice.text);
    set_choices(IDC_PRIORITY, priority_texts);
    set_choices(IDC_REPLAYGAIN_MODE, replaygain_modes);
    std::vector<std::wstring> encoders;
    for (auto candidate : components<writer>())
        encoders.emplace_back(or_empty(candidate->get_name()));
    set_choices(IDC_ENCODER, encoders);
    // Comes last, because it selects among the choices and moves the slider that the lines above
    // set up.
    read_settings();
}

void convert_window::read_settings() {
    const stored_choices stored = read_choices();
    set_checked(stored.type == 0 ? IDC_TRACK_MODE : stored.type == 1 ? IDC_ALBUM_MODE : IDC_MULTI_ALBUM_MODE, true);
    set_text(IDC_ALBUM_PATTERN, stored.album_pattern);
    set_checked(IDC_COPY_TAGS, stored.tag);
    set_checked(IDC_CUE_SHEET, stored.cue_sheet);
    set_checked(IDC_UTF8_SHEETS, stored.utf8_sheets);
    // A stored value that the table lacks selects nothing here, and `write_settings` then leaves
    // it as it was.
    for (int index = 0; index < std::ssize(priorities); ++index)
        if (priorities[index].value == stored.priority)
            select(IDC_PRIORITY, index);
    // A first run offers a format; a saved one that is no longer there is left for the user to choose again.
    if (!stored.encoder.empty())
        select_text(IDC_ENCODER, stored.encoder);
    else if (!select_text(IDC_ENCODER, default_encoder) && choice_count(IDC_ENCODER) > 0)
        select(IDC_ENCODER, 0);
    // Clamped because the stored number may lie outside the three modes.
    select(IDC_REPLAYGAIN_MODE, std::clamp(stored.replaygain, 0, 2));
    set_slider_pos(IDC_PREAMP, std::clamp(stored.replaygain_db, -1200, 1200));
    for (const std::wstring& folder : stored.recent_folders)
        add_choice(IDC_FOLDER, folder);
    for (const std::wstring& file_name : stored.recent_file_names)
        add_choice(IDC_NAME_FORMAT, file_name);
    set_text(IDC_FOLDER, stored.folder);
    set_text(IDC_NAME_FORMAT, stored.file_name);
    set_checked(IDC_REMOVE_SILENCE, stored.remove_silence);
    current_silence_settings() = stored.silence;
    // Set after the whole object was assigned, which would otherwise overwrite it.
    current_silence_settings().peak_level = stored.silence_type == 0;
    // Reads the mode button, so that must have been set by now.
    set_mode_controls();
}

void convert_window::write_settings() const {
    // A list without a choice keeps what the file holds.
    stored_choices stored = read_choices();
    stored.type = checked(IDC_TRACK_MODE) ? 0 : checked(IDC_ALBUM_MODE) ? 1 : 2;
    stored.album_pattern = text(IDC_ALBUM_PATTERN);
    stored.tag = checked(IDC_COPY_TAGS);
    stored.cue_sheet = checked(IDC_CUE_SHEET);
    stored.utf8_sheets = checked(IDC_UTF8_SHEETS);
    if (const int chosen = selection(IDC_PRIORITY); chosen >= 0)
        stored.priority = priorities[chosen].value;
    if (selection(IDC_ENCODER) >= 0)
        stored.encoder = selected_text(IDC_ENCODER);
    // Without a selection the index is negative, which becomes 0, no gain.
    stored.replaygain = std::max(selection(IDC_REPLAYGAIN_MODE), 0);
    stored.replaygain_db = slider_pos(IDC_PREAMP);
    stored.folder = text(IDC_FOLDER);
    stored.file_name = text(IDC_NAME_FORMAT);
    stored.remove_silence = checked(IDC_REMOVE_SILENCE);
    stored.silence = current_silence_settings();
    stored.silence_type = stored.silence.peak_level ? 0 : 1;
    stored.recent_folders = choices(IDC_FOLDER);
    stored.recent_file_names = choices(IDC_NAME_FORMAT);

    save_settings(settings(), choice_rows, stored);
}

void convert_window::set_mode_controls() {
    const bool track_mode = checked(IDC_TRACK_MODE);
    // Disabling a box leaves its check in place, so a choice survives a change of mode and back.
    // Whoever reads a box has to look at the mode as well.
    enable(IDC_COPY_TAGS, track_mode);
    enable({IDC_CUE_SHEET, IDC_UTF8_SHEETS, IDC_REMOVE_SILENCE}, !track_mode);
}

void convert_window::on_command(int id, int) {
    if (id == IDC_TRACK_MODE || id == IDC_ALBUM_MODE || id == IDC_MULTI_ALBUM_MODE)
        return set_mode_controls();
    run_button_command<convert_window>(*this, convert_commands, id);
}

void convert_window::run_command(void (convert_window::*command)()) {
    // Commands other than closing are dropped during a conversion, which keeps a second run from
    // starting inside the first.
    if (!running_ || command == &convert_window::request_close)
        only_window::run_command(command);
}

LRESULT convert_window::on_notify(const NMHDR& notification) {
    if (notification.idFrom == IDC_JOBS && notification.code == static_cast<UINT>(NM_RCLICK))
        run_command(&convert_window::playlist_menu);
    return 0;
}

// The playlist's menu works on copies of the selected jobs, which then take the jobs' places; the jobs keep their ids.
void convert_window::playlist_menu() {
    auto menus = first_component<menu_manager>();
    if (!menus)
        return;
    const std::vector<int> selected = list(IDC_JOBS).get_selected_items();
    std::vector<list_info> copies;
    for (int row : selected) {
        copies.push_back(jobs_.records()[std::size_t(row)]);
        copies.back().entry_id.clear();
    }
    // Filled in a second loop, once `copies` is complete: a vector that grows may move its
    // elements and leave earlier pointers dangling.
    std::vector<list_info*> pointers;
    for (list_info& copy : copies)
        pointers.push_back(&copy);
    menus->prepare_position(menu_position::playlist);
    HMENU menu = menus->create_hmenu();
    if (!menu)
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    // With TPM_RETURNCMD the chosen command comes back as the result instead of as a message; 0
    // means that the menu was dismissed.
    const int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (command <= 0)
        return;
    menus->execute(command, pointers);
    // The window may have been closed while the command ran; the jobs and rows are then no longer
    // touched.
    if (closed())
        return;
    for (std::size_t index = 0; index < selected.size(); ++index) {
        list_info& job = jobs_.records()[std::size_t(selected[index])];
        // Kept aside because the assignment of the whole record replaces it with the copy's.
        const std::wstring id = job.entry_id;
        job = copies[index];
        job.entry_id = id;
        jobs_.write_row(selected[index]);
    }
}

void convert_window::add_menu() {
    jobs_.add_chosen(hwnd, item(IDC_ADD), [this] { return closed(); });
}

void convert_window::delete_rows() {
    jobs_.delete_selected();
}

namespace {

// A selected row trades places with its unselected neighbour; a block at the edge stays.
std::vector<int> move_rows(const list_ctrl& list, std::vector<list_info>& jobs, int step) {
    const int count = int(jobs.size());
    std::vector<bool> selected(static_cast<std::size_t>(count));
    for (int row : list.get_selected_items())
        if (row < count)
            selected[std::size_t(row)] = true;
    std::vector<int> moved;
    for (int index = 0; index < count; ++index) {
        // Walks from the edge that the rows move towards, so a neighbour has already made room.
        // With A, B, C, D and step -1 on B and C, B trades with A, then C with A: the list becomes
        // B, C, A, D and the answer is 0, 1.
        const int row = step < 0 ? index : count - 1 - index;
        const int target = row + step;
        if (!selected[std::size_t(row)])
            continue;
        // A row at the edge stays, and a selected row behind it finds its target taken and stays
        // too. Both are still reported, so they remain selected.
        if (target < 0 || target >= count || selected[std::size_t(target)]) {
            moved.push_back(row);
            continue;
        }
        std::swap(jobs[std::size_t(row)], jobs[std::size_t(target)]);
        // The marks travel with the row, or the next one would take its place for occupied.
        selected[std::size_t(row)] = false;
        selected[std::size_t(target)] = true;
        moved.push_back(target);
    }
    return moved;
}

} // namespace

void convert_window::move_up() {
    move_selection(-1);
}

void convert_window::move_down() {
    move_selection(1);
}

void convert_window::move_selection(int step) {
    list_ctrl& rows = list(IDC_JOBS);
    const std::vector<int> moved = move_rows(rows, jobs_.records(), step);
    // The records have moved but the list's rows have not, so each row is written again. Its state
    // is set as well: the mask covers both flags, so a row that was not moved to loses its old
    // selection.
    for (int row = 0; row < rows.get_item_count(); ++row) {
        jobs_.write_row(row);
        const bool chosen = std::ranges::find(moved, row) != moved.end();
        ListView_SetItemState(rows.hwnd, row, chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void convert_window::choose_folder() {
    folder_dialog chooser;
    if (chooser.modal(hwnd) == IDOK)
        set_text(IDC_FOLDER, chooser.get_path());
}

void convert_window::encoder_settings() {
    const std::wstring name = selected_text(IDC_ENCODER);
    auto encoder = core::create_writer(name.c_str());
    if (!encoder) {
        MessageBoxW(hwnd, L"먼저 인코더를 고르십시오", product_name, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The page serves to tell its parent's name and its own, by which the container is made. Null
    // means that this encoder has nothing to set.
    if (component_ptr<config_page> page{encoder->get_config_page(writer_use::file)}) {
        config_container container(page->get_parent_name(), page->get_name());
        container.modal(hwnd);
    } else {
        MessageBoxW(hwnd, (name + L"에는 설정할 것이 없습니다").c_str(), product_name, MB_OK | MB_ICONINFORMATION);
    }
}

void convert_window::show_silence_settings() {
    // Silence is cut in the album modes only, so the dialog stays shut in track mode.
    if (!checked(IDC_TRACK_MODE))
        show_silence_dialog(hwnd);
}

void convert_window::dsp_settings() {
    show_dsp_chain_dialog(hwnd);
}

void convert_window::show_help() {
    MessageBoxW(hwnd, load_string(this_library(), IDS_CONVERT_HELP).c_str(), product_name, MB_OK);
}

std::optional<convert_settings> convert_window::settings_for_run() {
    // Shows the reason and answers an empty result, so that each failed check below can leave in
    // one statement.
    auto refuse = [&](const wchar_t* reason) -> std::optional<convert_settings> {
        MessageBoxW(hwnd, reason, product_name, MB_OK);
        return std::nullopt;
    };
    // An empty list ends the attempt without a message.
    if (jobs_.records().empty())
        return std::nullopt;
    const bool multi_album = checked(IDC_MULTI_ALBUM_MODE);
    // Jobs are grouped by what this pattern gives. An empty one would give them all the same key
    // and join them into a single album.
    if (multi_album && text(IDC_ALBUM_PATTERN).empty())
        return refuse(L"멀티 앨범게인은 앨범패턴이 있어야 합니다(예 - %album% )");
    const std::wstring folder(trimmed(text(IDC_FOLDER)));
    if (folder.empty())
        return refuse(L"저장할 폴더 경로를 입력하십시오");
    if (!utility::check_directory(folder.c_str()))
        return refuse(L"바른 폴더 경로가 아니거나 폴더를 생성할 수 없습니다");
    const std::wstring name_format = text(IDC_NAME_FORMAT);
    if (name_format.empty())
        return refuse(L"파일 이름을 입력하십시오");
    if (!is_valid_file_format(name_format))
        return refuse(L"파일 이름 형식이 잘못되었습니다");
    auto encoder = core::create_writer(selected_text(IDC_ENCODER).c_str());
    // Two cases share the message: nothing is selected, or the selected encoder could not be
    // created.
    if (selection(IDC_ENCODER) < 0 || !encoder)
        return refuse(L"변환 형식을 선택하십시오");

    convert_settings run;
    run.mode = multi_album               ? convert_mode::multi_album
               : checked(IDC_ALBUM_MODE) ? convert_mode::album
                                         : convert_mode::track;
    // The run gets only the library's path and the encoder's name; the encoder object made for the
    // check ends with this function.
    run.encoder_path = or_empty(encoder->get_module_path());
    run.encoder_name = or_empty(encoder->get_name());
    run.folder = folder;
    run.file_format = name_format;
    if (multi_album)
        run.album_pattern = text(IDC_ALBUM_PATTERN);
    run.copy_tags = checked(IDC_COPY_TAGS);
    run.cue_sheet = checked(IDC_CUE_SHEET);
    run.utf8_cue_sheets = checked(IDC_UTF8_SHEETS);
    run.priority = 0;
    if (const int chosen = selection(IDC_PRIORITY); chosen >= 0)
        run.priority = priorities[chosen].value;
    run.replaygain_mode = std::max(selection(IDC_REPLAYGAIN_MODE), 0);
    // Slider steps become decibels: -250 gives -2.5.
    run.preamp_db = slider_pos(IDC_PREAMP) * 0.01;
    // The mode is tested too, since the disabled box may still be checked in track mode.
    run.remove_silence = checked(IDC_REMOVE_SILENCE) && run.mode != convert_mode::track;
    run.silence = current_silence_settings();
    // A copy, so the lengths that an album run writes into its jobs do not reach the window's
    // list.
    run.jobs = jobs_.records();
    // Reached only after the checks have passed, so a refused folder or name format is not
    // remembered.
    utility::recent_list(item(IDC_FOLDER), folder.c_str(), recent_entries);
    utility::recent_list(item(IDC_NAME_FORMAT), name_format.c_str(), recent_entries);
    return run;
}

void convert_window::run_conversion() {
    std::optional<convert_settings> run = settings_for_run();
    if (!run)
        return;
    // Set around the call because the progress shows modally and messages can still reach this
    // window meanwhile; `run_command` looks at it.
    running_ = true;
    run_with_progress(hwnd, std::move(*run));
    running_ = false;
}

void convert_window::request_close() {
    // Posted, not sent, so the command that asked for it returns before the window starts to
    // close.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void convert_window::on_destroy() {
    // The options live in the controls, so this is the last point at which they can be read.
    write_settings();
}
