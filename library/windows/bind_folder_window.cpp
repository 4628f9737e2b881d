/*
 * Lets the user define bind folders, which are sets of folders with an optional filter, and plays,
 * previews or queues the files they yield. The left-hand state is current_index_ and current_key_:
 * row 0 with an empty key is a definition not yet stored, any other row a stored one. Selecting a
 * row loads its definition into the form; preview, play and add collect from the form as it
 * stands, saved or not. The menus at the end work from stored definitions by key instead, and read
 * their names again once a save or deletion here has marked them stale.
 */
#include "library/windows/bind_folder_window.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <utility>

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/services/window_command_table.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "library/bind_folders.h"
#include "library/library_windows.h"
#include "library/windows/library_window.h"
#include "library/windows/resource.h"

namespace {

constexpr GUID bind_folder_set_id = make_guid("{0E695F2E-6351-4DBB-B993-337C09C73C48}");
// Both the window and its set of actions are given this scope, so the two have to keep naming the
// same one.
constexpr GUID bind_folder_scope = make_guid("{E486EAEB-689C-4FF5-8E7D-A94C9ED5206C}");
// In characters; field() cuts longer input to this length without a message.
constexpr int longest_field = 1023;
constexpr const wchar_t* new_definition_name = L"* 새 바인드 폴더 *";
constexpr const wchar_t* with_subfolders = L"하위폴더 ○";
constexpr const wchar_t* without_subfolders = L"하위폴더 \u0425";
// The position in this array is the mode that a definition stores, so the order must stay.
// follow_mode also counts on BOOL being number 2.
constexpr const wchar_t* mode_names[] = {L"논리합(OR)", L"논리곱(AND)", L"참/거짓(BOOL)"};

constexpr const wchar_t* help_text =
    L"*첫번째 예제\n"
    L"1) 필터링 대상 조건 - $fname(%file%)\n"
    L"2) 키워드 - 김광석|이문세|유재하\n"
    L"3) 옵션 - 논리합(OR)\n"
    L"설명--> 파일 이름에 김광석, 이문세, 유재하 가운데 하나가 든 파일\n"
    L"\n"
    L"*두번째 예제\n"
    L"1) 필터링 대상 조건 - $fname(%file%)\n"
    L"2) 키워드 - 김광석|다시 부르기\n"
    L"3) 옵션 - 논리합(AND)\n"
    L"설명--> 파일 이름에 김광석과 다시 부르기가 모두 든 파일\n"
    L"\n"
    L"*세번째 예제\n"
    L"1) 필터링 대상 조건 - $and2(or2(geql(find(%file%,\"김광석\"),1),geql(find(%file%,\"이문세\"),1)),"
    L"or2(eql(right(%file%,3),\"mp3\"),eql(right(%file%,3),\"ogg\")))\n"
    L"2) 키워드 - 사용하지 않음\n"
    L"3) 옵션 - 참/거짓(BOOL)\n"
    L"설명--> 경로에 김광석이나 이문세가 들고, 마지막 세 글자가 mp3나 ogg인 파일\n"
    L"\t--복잡한 조건을 사용한 필터링시에 사용하십시오";

// Raised when a bind folder has been made or deleted, one for each menu; both start raised.
std::array<bool, 2> menus_stale = {true, true};

void mark_menus_stale() {
    menus_stale = {true, true};
}

// Playing what keeps nothing still leaves the active playlist empty.
void play_in_place_of_playlist(const track_pointers& tracks) {
    if (!tracks.empty()) {
        play_tracks(tracks);
        return;
    }
    // There may be no player, and then there is nothing to stop or clear. Otherwise playback stops
    // before the list it may be playing from is emptied.
    play_manager* player = core::get_player(true);
    if (!player)
        return;
    if (player->is_playing())
        player->stop(stop_reason::replaced);
    if (playlist* active = player->get_active_playlist())
        active->clear();
}

// Shows the collected files, sorted.
class bind_folder_preview : public framed_dialog {
public:
    explicit bind_folder_preview(std::vector<std::wstring> files)
        : framed_dialog(IDD_BIND_PREVIEW), files_(std::move(files)) {}

private:
    void on_create() override {
        // Drawing is off while the rows go in, so that a long list of files is not repainted for
        // each one. It has to be turned on again at the end, or the list would stay blank.
        SendMessageW(item(IDC_PREVIEW_FILES), WM_SETREDRAW, FALSE, 0);
        for (const std::wstring& file : files_)
            add_choice(IDC_PREVIEW_FILES, file);
        if (files_.empty())
            add_choice(IDC_PREVIEW_FILES, L"폴더에 조건에 맞는 파일이 없습니다");
        SendMessageW(item(IDC_PREVIEW_FILES), WM_SETREDRAW, TRUE, 0);
    }

    std::vector<std::wstring> files_;
};

class bind_folder_window : public only_window<bind_folder_window, library_window> {
public:
    bind_folder_window() : only_window(IDD_BIND_FOLDER, bind_folder_scope) { opens_beside_player = true; }

    void add_folder() {
        folder_dialog chooser(true);
        chooser.show_subfolder_check = true;
        int choice = IDCANCEL;
        // The chooser runs its own message loop, during which this window can be closed. survives
        // tells whether it is still there, and it is tested first so that no control is touched
        // after the window has gone.
        if (!survives([&] { choice = chooser.modal(hwnd); }) || choice != IDOK)
            return;
        add_folder_row({chooser.get_path(), chooser.get_subfolder()});
    }

    void remove_folders() {
        std::vector<int> rows = folders().get_selected_items();
        // Goes from the back, since deleting a row moves up those after it: with rows 1 and 3
        // selected, deleting 1 first would turn row 3 into row 2 and the wrong one would go next.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            folders().delete_item(*row);
    }

    void preview() {
        if (form_definition().folders.empty()) {
            survives([&] { MessageBoxW(hwnd, L"적어도 1개이상의 폴더 경로가 있어야 합니다.", L"", MB_OK); });
            return;
        }
        collect();
        survives([&] { bind_folder_preview(result_).run(hwnd); });
    }

    void play() {
        collect();
        std::vector<list_info> tracks = tracks_of_paths(result_);
        // The pointers refer to the records in tracks, so that vector has to outlive the call and
        // must not grow or shrink during it.
        survives([&] { play_in_place_of_playlist(pointers_to(tracks)); });
    }

    void add_to_playlist() {
        collect();
        std::vector<list_info> tracks = tracks_of_paths(result_);
        add_tracks_to_playlist(pointers_to(tracks));
    }

    // A save or a deletion that could not write the file of definitions, with why; false when the window went
    // meanwhile.
    bool tell_failure(const wchar_t* verb, DWORD error) {
        const job_tally tally{.total = 1, .failure = write_failure_reason(bind_folder_file(), error)};
        return survives([&] { show_job_ending(hwnd, {.unit = L"바인드 폴더", .verb = verb}, tally); });
    }

    void show_help() {
        survives([&] { MessageBoxW(hwnd, help_text, L"필터링 도움말", MB_OK); });
    }

    void save() {
        bind_folder definition = form_definition();
        if (definition.folders.empty()) {
            survives([&] { MessageBoxW(hwnd, L"적어도 1개이상의 폴더 경로가 있어야 합니다.", L"", MB_OK); });
            return;
        }
        if (definition.name.empty()) {
            survives([&] { MessageBoxW(hwnd, L"바인드 폴더 이름을 입력하세요.", L"", MB_OK); });
            return;
        }
        // Noted now because current_key_ takes over the definition's key below, after which a new
        // definition looks like any stored one.
        const bool is_new = current_key_.empty();
        if (!save_bind_folder(definition)) {
            // The error code is fetched directly after the failed save, before another call can
            // replace it.
            tell_failure(L"저장", GetLastError());
            return;
        }
        if (is_new)
            mark_menus_stale();
        current_key_ = definition.key;
        // A definition stored earlier already has its row, where only the name can have changed. A
        // new one, at row 0, goes on to get a row of its own, and row 0 stays free for the next.
        if (current_index_ > 0) {
            definitions().set_item_text(current_index_, 1, definition.name.c_str());
            return;
        }
        current_index_ = add_definition_row(current_key_, definition.name);
        definitions().select_only(current_index_);
        show_stored_buttons(true);
    }

    void delete_definition() {
        // An empty key has nothing stored, so nothing is deleted from the file. After a failure
        // the message box may outlast the window; the controls below are touched only if it did
        // not.
        if (!current_key_.empty() && !delete_bind_folder(current_key_))
            if (!tell_failure(L"삭제", GetLastError()))
                return;
        mark_menus_stale();
        // Row 0, the entry for a new definition, must never be deleted: the rest of the class
        // takes index 0 to mean "not stored yet".
        if (current_index_ > 0)
            definitions().delete_item(current_index_);
        current_index_ = 0;
        current_key_.clear();
        // The deleted definition's values would otherwise be saved again as a new one.
        show_definition();
        definitions().select_only(0);
    }

private:
    list_ctrl& definitions() const { return list(IDC_BIND_DEFINITIONS); }
    list_ctrl& folders() const { return list(IDC_BIND_FOLDERS); }

    int add_definition_row(const std::wstring& key, const std::wstring& name) {
        const int row = definitions().insert_item(definitions().get_item_count(), key.c_str());
        definitions().set_item_text(row, 1, name.c_str());
        return row;
    }

    void add_folder_row(const bind_folder_location& folder) {
        const int row = folders().insert_item(folders().get_item_count(), folder.path.c_str());
        folders().set_item_text(row, 1, folder.include_subfolders ? with_subfolders : without_subfolders);
        // The item data is what form_definition reads back as the flag; the text in column 1 is
        // only for show and can be reworded freely.
        folders().set_item_data(row, folder.include_subfolders ? 1 : 0);
    }

    void show_stored_buttons(bool shown) {
        for (int id : {IDC_BIND_PLAY, IDC_BIND_ADD, IDC_BIND_DELETE})
            show(id, shown);
    }

    // Keywords play no part in the BOOL mode, whose condition gives true or false by itself, so
    // their box is disabled there.
    void follow_mode() { enable(IDC_BIND_KEYWORDS, selection(IDC_BIND_MODE) != 2); }

    std::wstring field(int id) const { return text(id).substr(0, longest_field); }

    bind_folder form_definition() const {
        bind_folder definition{.key = current_key_,
                               .name = field(IDC_BIND_NAME),
                               .filter_enabled = checked(IDC_BIND_FILTER),
                               .condition = field(IDC_BIND_CONDITION),
                               .keywords = field(IDC_BIND_KEYWORDS),
                               .mode = std::max(0, selection(IDC_BIND_MODE))};
        for (int row = 0; row < folders().get_item_count(); ++row)
            definition.folders.push_back({folders().get_item_text(row, 0), folders().get_item_data(row) != 0});
        return definition;
    }

    void collect() {
        // Sets the flag and tests its old value in one step. A call that arrives while another is
        // still collecting returns at once and leaves result_ as it was, so callers may then work
        // with the earlier result.
        if (std::exchange(busy_, true))
            return;
        result_ = collect_bind_folder_files(form_definition());
        busy_ = false;
    }

    // The stored definition of current_key_, or the empty form of a new one.
    void show_definition() {
        folders().delete_all_items();
        if (current_key_.empty()) {
            set_checked(IDC_BIND_FILTER, false);
            for (int id : {IDC_BIND_CONDITION, IDC_BIND_KEYWORDS, IDC_BIND_NAME})
                set_text(id, L"");
            select(IDC_BIND_MODE, 0);
            // Choosing an entry from code sends no CBN_SELCHANGE, so on_command would not hear of
            // it and the keyword box has to be brought into line here.
            follow_mode();
            show_stored_buttons(false);
            return;
        }
        bind_folder definition;
        if (!read_bind_folder(current_key_, definition))
            return;
        set_text(IDC_BIND_NAME, definition.name);
        for (const bind_folder_location& folder : definition.folders)
            add_folder_row(folder);
        set_checked(IDC_BIND_FILTER, definition.filter_enabled);
        set_text(IDC_BIND_CONDITION, definition.condition);
        set_text(IDC_BIND_KEYWORDS, definition.keywords);
        // A stored mode outside 0 to 2 is shown as 0, so a value of 7 comes up as OR and is saved
        // that way next time.
        select(IDC_BIND_MODE, definition.mode >= 0 && definition.mode < 3 ? definition.mode : 0);
        follow_mode();
        show_stored_buttons(true);
    }

    // A row chosen again keeps the form's edits; a change of row passes through no selection, which clears it.
    void follow_selection() {
        const int row = definitions().get_next_item(-1, LVNI_SELECTED);
        if (row < 0) {
            if (current_index_ == 0 && current_key_.empty())
                return;
            current_index_ = 0;
            current_key_.clear();
            show_definition();
            return;
        }
        const std::wstring key = definitions().get_item_text(row, 0);
        if (equal_ignoring_case(key, current_key_))
            return;
        // Index and key have to change together and before show_definition, which picks what to
        // load by the key alone.
        current_index_ = row;
        current_key_ = key;
        show_definition();
    }

    void on_create() override {
        list_ctrl& stored = attach_list(IDC_BIND_DEFINITIONS, IDC_BIND_DEFINITIONS_SCROLL);
        SendMessageW(stored.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        // The key column has no width, so the user sees only names, but follow_selection reads the
        // key of the chosen row from it.
        stored.insert_column(0, L"Key", LVCFMT_LEFT, 0);
        stored.insert_column(1, L"Name", LVCFMT_LEFT, client_rect_of(stored.hwnd).right);
        list_ctrl& paths = attach_list(IDC_BIND_FOLDERS, IDC_BIND_FOLDERS_SCROLL);
        SendMessageW(paths.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const int width = client_rect_of(paths.hwnd).right;
        // The second column takes 80 pixels and the path the rest: 220 of a list 300 wide. In a
        // list narrower than 80 the path column gets 0 rather than a negative width.
        paths.insert_column(0, L"경로", LVCFMT_LEFT, std::max(0, width - 80));
        paths.insert_column(1, L"하위폴더", LVCFMT_LEFT, 80);

        // Has to be added first, so that the new definition is row 0 and the stored ones start at
        // row 1.
        add_definition_row(L"", new_definition_name);
        std::vector<std::wstring> keys, names;
        read_bind_folder_list(keys, names);
        for (std::size_t index = 0; index < keys.size(); ++index)
            add_definition_row(keys[index], names[index]);
        set_choices(IDC_BIND_MODE, mode_names, 0);
        show_definition();
        // Selecting row 0 calls follow_selection, which finds its empty key equal to the empty
        // current_key_ and leaves the form just shown alone.
        stored.select_only(0);
    }

    void show_menu() {
        // Brings the current row up to date with the selection before the menu is built. The entry
        // for a new definition, and a click with nothing selected, give no menu.
        follow_selection();
        if (current_index_ <= 0)
            return;
        collect();
        std::vector<list_info> tracks = tracks_of_paths(result_);
        const track_pointers pointers = pointers_to(tracks);
        // Kept in a local because the window may be gone when the menu returns; IsWindow can then
        // test the handle without reading a member of this object.
        const HWND window = hwnd;
        // Playing from the menu also empties the playlist when nothing is kept, like the button.
        if (run_track_menu(point_of(GetMessagePos()), pointers) == play_command && pointers.empty() && IsWindow(window))
            play_in_place_of_playlist(pointers);
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_BIND_DEFINITIONS)
            return 0;
        if (notification.code == LVN_ITEMCHANGED) {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
            // Changes of text or item data, such as the new name that save() writes into a row, do
            // not concern the selection.
            if (change.uChanged & LVIF_STATE)
                follow_selection();
        } else if (notification.code == static_cast<UINT>(NM_RCLICK)) {
            show_menu();
        }
        return 0;
    }

    // Defined below the table of commands, which itself needs the complete class for its pointers
    // to members.
    void on_command(int id, int code) override;

    int current_index_ = 0;
    std::wstring current_key_;
    std::vector<std::wstring> result_;
    bool busy_ = false;
};

// One table serves both the buttons and the actions: on_command looks up the control's id in it,
// and bind_folder_action_items is made from the same entries. The last entry has no control id, so
// no button runs it.
constexpr window_command<bind_folder_window> bind_folder_commands[] = {
    window_command<bind_folder_window>::of<&bind_folder_window::add_folder>(IDC_BIND_ADD_FOLDER, L"바인드 폴더 추가"),
    window_command<bind_folder_window>::of<&bind_folder_window::remove_folders>(IDC_BIND_REMOVE_FOLDERS,
                                                                                L"바인드 폴더 삭제"),
    window_command<bind_folder_window>::of<&bind_folder_window::preview>(IDC_BIND_PREVIEW, L"바인드 폴더 미리보기"),
    window_command<bind_folder_window>::of<&bind_folder_window::save>(IDC_BIND_SAVE, L"바인드 폴더 저장"),
    window_command<bind_folder_window>::of<&bind_folder_window::delete_definition>(IDC_BIND_DELETE,
                                                                                   L"바인드 폴더 저장된 폴더 삭제"),
    window_command<bind_folder_window>::of<&bind_folder_window::play>(IDC_BIND_PLAY, L"바인드 폴더 재생"),
    window_command<bind_folder_window>::of<&bind_folder_window::add_to_playlist>(IDC_BIND_ADD,
                                                                                 L"바인드 폴더 재생 목록에 추가"),
    window_command<bind_folder_window>::of<&bind_folder_window::show_help>(IDC_BIND_HELP, L"바인드 폴더 도움말"),
    window_command<bind_folder_window>::action(L"바인드 폴더 닫기", bind_folder_window::close_if_open),
};

constexpr auto bind_folder_action_items = action_items_of<bind_folder_commands>();

void bind_folder_window::on_command(int id, int code) {
    // The mode box is no button, so all its notifications end here, and only a changed choice has
    // an effect.
    if (id == IDC_BIND_MODE) {
        if (code == CBN_SELCHANGE)
            follow_mode();
        return;
    }
    run_button_command<bind_folder_window>(*this, bind_folder_commands, id);
}

} // namespace

void open_bind_folder_window() {
    bind_folder_window::open_only([] { return new bind_folder_window; });
}

bind_folder_actions::bind_folder_actions()
    : table_action_set(bind_folder_set_id, bind_folder_scope, bind_folder_action_items) {}

bool bind_folder_menu::needs_reading() {
    // Each menu lowers its own flag and leaves the other's raised, so one menu reading the names
    // does not keep the other from reading them too. The answer is true once per change; whoever
    // gets it has to read then.
    return std::exchange(menus_stale[static_cast<int>(mode)], false);
}

std::vector<std::wstring> bind_folder_menu::read_items() {
    std::vector<std::wstring> names;
    // The keys are read together with the names and stay in the same order, because tracks_of
    // finds a definition by the position of its item. Sorting or dropping names here alone would
    // make an item play another folder.
    keys_.clear();
    read_bind_folder_list(keys_, names);
    const wchar_t* submenu = mode == favorites_menu_mode::open ? L"바인드 폴더 열기|" : L"바인드 폴더 추가|";
    for (std::wstring& name : names)
        name = submenu + name;
    return names;
}

std::vector<list_info> bind_folder_menu::tracks_of(int index) {
    // std::ssize is signed, so a negative index is compared as such. An index outside the keys
    // gives no tracks; before the first read_items that is every index. The files are collected
    // anew at each call.
    return index >= 0 && index < std::ssize(keys_) ? tracks_of_paths(collect_bind_folder_files(keys_[index]))
                                                   : std::vector<list_info>{};
}
