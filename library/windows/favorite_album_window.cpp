#include "library/windows/favorite_album_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/services/window_commands.h"
#include "common/tags/id3v1_genres.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "library/windows/favorite_album_file.h"
#include "library/windows/library_window.h"
#include "library/windows/resource.h"

namespace {

constexpr GUID favorite_album_set_id = make_guid("{836F846F-4F0A-4B69-B0FD-38AE5F9C692F}");
constexpr GUID favorite_album_scope = make_guid("{73711899-7A10-42F8-AA86-2439D1BCFE14}");
constexpr const wchar_t* new_album_text = L"새 앨범";
constexpr int longest_field = 1023;
constexpr int genre_count = 148;

enum add_menu_command : int { add_files = 2000, add_folder = 2001, add_playlists = 2002 };

struct track_column {
    const wchar_t* heading;
    int width;
    int format;
    std::wstring (*text)(const list_info& track);
};

const track_column track_columns[] = {
    {L"Path", 0, LVCFMT_LEFT, [](const list_info& t) { return t.path; }},
    {L"파일명", 180, LVCFMT_LEFT,
     [](const list_info& t) { return core::title_format(L"$fname(%file%).$fext(%file%)", &t); }},
    {L"아티스트", 180, LVCFMT_LEFT, [](const list_info& t) { return t.artist; }},
    {L"제목", 180, LVCFMT_LEFT, [](const list_info& t) { return t.title; }},
    {L"앨범", 180, LVCFMT_LEFT, [](const list_info& t) { return t.album; }},
    {L"길이", 50, LVCFMT_CENTER, [](const list_info& t) { return format_wide(L"%f", t.length); }},
    {L"트랙", 50, LVCFMT_CENTER, [](const list_info& t) { return std::to_wstring(t.track); }},
    {L"장르", 70, LVCFMT_LEFT, [](const list_info& t) { return t.genre; }},
    {L"년도", 50, LVCFMT_CENTER, [](const list_info& t) { return t.date; }},
    {L"Bitrate", 70, LVCFMT_CENTER, [](const list_info& t) { return std::to_wstring(t.bitrate); }},
    {L"Samplerate", 0, LVCFMT_CENTER, [](const list_info& t) { return std::to_wstring(t.samplerate); }},
    {L"Channel", 0, LVCFMT_CENTER, [](const list_info& t) { return std::to_wstring(t.channels); }},
};

class favorite_album_window : public only_window<favorite_album_window, library_window> {
public:
    explicit favorite_album_window(std::vector<list_info> tracks)
        : only_window(IDD_FAVORITE_ALBUMS, favorite_album_scope), tracks_(std::move(tracks)) {
        frame_caption = L"즐겨찾기 앨범 관리";
    }

    void show_add_menu() {
        const RECT button = screen_rect_of(item(IDC_FAVORITE_ADD));
        const unique_menu popup(CreatePopupMenu());
        AppendMenuW(popup.get(), MF_STRING, add_files, L"파일 추가");
        AppendMenuW(popup.get(), MF_STRING, add_folder, L"폴더 추가");
        AppendMenuW(popup.get(), MF_STRING, add_playlists, L"재생 목록 추가");
        const int command =
            TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, button.left,
                           button.top, 0, hwnd, nullptr);
        if (command == add_folder)
            add_from_folder();
        else if (command == add_files || command == add_playlists)
            add_from_files(command == add_playlists);
    }

    void remove_selected_rows() {
        const std::vector<int> rows = tracks_list().get_selected_items();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            tracks_list().delete_item(*row);
            tracks_.erase(tracks_.begin() + *row);
        }
    }

    void refresh() {
        for (int row = 0; row < std::ssize(tracks_); ++row) {
            std::vector<list_info> found;
            if (core::add_file(tracks_list().get_item_text(row, 0).c_str(), found) && found.size() == 1) {
                tracks_[row] = std::move(found.front());
                write_row(row);
            }
        }
    }

    void save_album() {
        const favorite_album typed{
            {}, field(IDC_FAVORITE_ARTIST), field(IDC_FAVORITE_TITLE), field(IDC_FAVORITE_GENRE)};
        if (typed.artist.empty())
            return say(L"아티스트를 입력하세요");
        if (typed.title.empty())
            return say(L"앨범 이름을 입력하세요");
        favorite_album album = typed;
        album.key = current_album_ ? *current_album_ : new_album_key();
        if (!save_favorite_album(album, tracks_))
            return say(L"즐겨찾기 앨범을 저장하지 못했습니다");
        if (favorite_album* stored = find_album(album.key))
            *stored = album;
        else
            albums_.push_back(album);
        current_album_ = album.key;
        mark_favorite_album_menus();
        build_tree();
    }

    void delete_album() {
        if (!current_album_)
            return;
        if (!delete_favorite_album({.key = *current_album_}))
            return say(L"즐겨찾기 앨범을 지우지 못했습니다");
        std::erase_if(albums_, [&](const favorite_album& album) { return album.key == *current_album_; });
        current_album_.reset();
        build_tree();
        TreeView_SelectItem(tree(), new_album_item_);
        mark_favorite_album_menus();
    }

    void play_selected() {
        if (const track_pointers chosen = selected_tracks(); !chosen.empty())
            play_tracks(chosen);
        else if (tracks_.empty())
            say(L"재생할 트랙이 없습니다: 트리에서 트랙이 있는 앨범을 고르십시오");
        else
            say(L"재생할 트랙을 목록에서 선택하십시오");
    }
    void add_selected() { add_tracks_to_playlist(selected_tracks()); }

private:
    HWND tree() const { return item(IDC_FAVORITE_TREE); }
    list_ctrl& tracks_list() const { return list(IDC_FAVORITE_TRACKS); }

    std::wstring field(int id) const { return text(id).substr(0, longest_field); }
    void say(const wchar_t* message) const { MessageBoxW(hwnd, message, product_name, MB_OK); }

    favorite_album* find_album(const std::wstring& key) {
        const auto found = std::ranges::find(albums_, key, &favorite_album::key);
        return found == albums_.end() ? nullptr : &*found;
    }

    void on_create() override {
        list_ctrl& rows = attach_list(IDC_FAVORITE_TRACKS, IDC_FAVORITE_V_SCROLL, IDC_FAVORITE_H_SCROLL);
        SendMessageW(rows.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        for (int column = 0; column < std::ssize(track_columns); ++column)
            rows.insert_column(column, track_columns[column].heading, track_columns[column].format,
                               track_columns[column].width);
        for (int genre = 0; genre < genre_count; ++genre)
            add_choice(IDC_FAVORITE_GENRE, from_ansi(genre_name(genre)));
        albums_ = load_favorite_albums();
        build_tree();
        SetFocus(hwnd);
        for (int row = 0; row < std::ssize(tracks_); ++row)
            append_row(row);
        initialised_ = true;
    }

    void build_tree() {
        building_tree_ = true;
        TreeView_DeleteAllItems(tree());
        item_keys_.clear();
        const auto insert = [this](HTREEITEM parent, const std::wstring& text, LPARAM data) {
            TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
            insertion.item = {.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM,
                              .state = TVIS_EXPANDED,
                              .stateMask = TVIS_EXPANDED,
                              .pszText = const_cast<wchar_t*>(text.c_str()),
                              .lParam = data};
            return TreeView_InsertItem(tree(), &insertion);
        };
        new_album_item_ = insert(TVI_ROOT, new_album_text, 0);
        HTREEITEM current = nullptr;
        for (const artist_group& group : group_albums_by_artist(albums_)) {
            const HTREEITEM artist = insert(TVI_ROOT, group.name, 0);
            for (const favorite_album* album : group.albums) {
                item_keys_.push_back(album->key);
                const HTREEITEM added = insert(artist, album->title, LPARAM(item_keys_.size()));
                if (current_album_ && album->key == *current_album_)
                    current = added;
            }
        }
        // The album in hand stays chosen, and keeps its rows.
        if (current)
            TreeView_SelectItem(tree(), current);
        building_tree_ = false;
    }

    std::optional<std::wstring> key_of(LPARAM data) const {
        return data > 0 && data <= std::ssize(item_keys_) ? std::optional(item_keys_[data - 1]) : std::nullopt;
    }

    void on_selection_changed(const TVITEMW& chosen) {
        if (!initialised_ || building_tree_)
            return;
        const std::optional<std::wstring> key = key_of(chosen.lParam);
        if (key && current_album_ && *key == *current_album_)
            return;
        current_album_ = key;
        tracks_.clear();
        tracks_list().delete_all_items();
        if (const favorite_album* album = key ? find_album(*key) : nullptr) {
            tracks_ = load_album_tracks(album->key);
            set_text(IDC_FAVORITE_ARTIST, album->artist);
            set_text(IDC_FAVORITE_TITLE, album->title);
            set_text(IDC_FAVORITE_GENRE, album->genre);
            for (int row = 0; row < std::ssize(tracks_); ++row)
                append_row(row);
            show(IDC_FAVORITE_DELETE_ALBUM, true);
            return;
        }
        current_album_.reset();
        for (int id : {IDC_FAVORITE_ARTIST, IDC_FAVORITE_TITLE, IDC_FAVORITE_GENRE})
            set_text(id, L"");
        show(IDC_FAVORITE_DELETE_ALBUM, false);
        // An artist: the next album is filed under it.
        std::array<wchar_t, longest_field + 1> name{};
        TVITEMW text_item{
            .mask = TVIF_TEXT, .hItem = chosen.hItem, .pszText = name.data(), .cchTextMax = int(name.size())};
        if (chosen.hItem && TreeView_GetItem(tree(), &text_item) && !equal_ignoring_case(name.data(), new_album_text))
            set_text(IDC_FAVORITE_ARTIST, name.data());
    }

    void append_row(int row) {
        tracks_list().insert_item(row, tracks_[row].path.c_str());
        write_row(row);
    }

    void write_row(int row) {
        for (int column = 1; column < std::ssize(track_columns); ++column)
            tracks_list().set_item_text(row, column, track_columns[column].text(tracks_[row]).c_str());
    }

    void append_tracks(std::vector<list_info> found) {
        for (list_info& track : found) {
            tracks_.push_back(std::move(track));
            append_row(static_cast<int>(tracks_.size()) - 1);
        }
    }

    void add_path(const std::wstring& path) {
        std::vector<list_info> found;
        if (core::add_file(path.c_str(), found))
            append_tracks(std::move(found));
    }

    void add_from_files(bool playlists) {
        const std::wstring filter = core::build_openfile_mask(playlists);
        file_dialog chooser(true, nullptr, nullptr,
                            OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            filter.c_str(), hwnd);
        if (chooser.modal() != IDOK)
            return;
        std::vector<std::wstring> paths = chooser.get_paths();
        std::ranges::sort(paths);
        for (const std::wstring& path : paths)
            add_path(path);
    }

    void add_from_folder() {
        folder_dialog chooser(true);
        chooser.show_subfolder_check = true;
        if (chooser.modal(hwnd) != IDOK)
            return;
        std::vector<std::wstring> files;
        utility::find_files(chooser.get_path(), core::build_openfolder_mask(false).c_str(), files,
                            chooser.get_subfolder());
        for (const std::wstring& file : files)
            add_path(file);
    }

    std::vector<int> selected_rows() const { return tracks_list().get_selected_items(); }

    track_pointers selected_tracks() {
        track_pointers chosen;
        for (int row : selected_rows())
            chosen.push_back(&tracks_[row]);
        return chosen;
    }

    // The menu works on copies, which a command of the playlist menu may change; the rows then take the changes.
    void show_track_menu(POINT at, std::vector<int> rows) {
        std::vector<list_info> copies;
        for (int row : rows)
            copies.push_back(tracks_[row]);
        track_pointers pointers;
        for (list_info& copy : copies)
            pointers.push_back(&copy);
        const int command = run_track_menu(at, pointers);
        if (command == 0 || command == play_command || command == add_command || command == copy_command)
            return;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index] >= std::ssize(tracks_))
                continue;
            list_info& row_track = tracks_[rows[index]];
            std::wstring entry_id = std::move(row_track.entry_id);
            row_track = std::move(copies[index]);
            row_track.entry_id = std::move(entry_id);
            write_row(rows[index]);
        }
    }

    void on_tree_right_click() {
        POINT cursor = point_of(GetMessagePos());
        ScreenToClient(tree(), &cursor);
        TVHITTESTINFO hit{.pt = cursor};
        const HTREEITEM item = TreeView_HitTest(tree(), &hit);
        if (!item || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
            return;
        TreeView_SelectItem(tree(), item);
        if (!current_album_)
            return;
        std::vector<int> all(tracks_.size());
        for (int row = 0; row < std::ssize(all); ++row)
            all[row] = row;
        show_track_menu(point_of(GetMessagePos()), std::move(all));
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom == IDC_FAVORITE_TREE) {
            if (notification.code == TVN_SELCHANGEDW)
                on_selection_changed(reinterpret_cast<const NMTREEVIEWW&>(notification).itemNew);
            else if (notification.code == static_cast<UINT>(NM_RCLICK))
                on_tree_right_click();
            else if (notification.code == static_cast<UINT>(NM_DBLCLK) && current_album_) {
                track_pointers all;
                for (list_info& track : tracks_)
                    all.push_back(&track);
                play_tracks(all);
            }
        } else if (notification.idFrom == IDC_FAVORITE_TRACKS) {
            if (notification.code == static_cast<UINT>(NM_RCLICK) && !selected_rows().empty())
                show_track_menu(point_of(GetMessagePos()), selected_rows());
            else if (notification.code == static_cast<UINT>(NM_DBLCLK))
                play_selected();
        }
        return 0;
    }

    void on_command(int id, int code) override;

    std::vector<list_info> tracks_;
    std::vector<favorite_album> albums_;
    std::optional<std::wstring> current_album_;
    // The keys of the albums in the tree, whose items hold their number from 1.
    std::vector<std::wstring> item_keys_;
    HTREEITEM new_album_item_ = nullptr;
    bool initialised_ = false;
    bool building_tree_ = false;
};

constexpr window_command<favorite_album_window> favorite_album_commands[] = {
    window_command<favorite_album_window>::of<&favorite_album_window::show_add_menu>(IDC_FAVORITE_ADD,
                                                                                     L"앨범 즐겨찾기 추가"),
    window_command<favorite_album_window>::of<&favorite_album_window::remove_selected_rows>(IDC_FAVORITE_REMOVE,
                                                                                            L"앨범 즐겨찾기 삭제"),
    window_command<favorite_album_window>::of<&favorite_album_window::refresh>(IDC_FAVORITE_REFRESH,
                                                                               L"앨범 즐겨찾기 새로고침"),
    window_command<favorite_album_window>::of<&favorite_album_window::save_album>(IDC_FAVORITE_SAVE,
                                                                                  L"앨범 즐겨찾기 앨범 저장"),
    window_command<favorite_album_window>::of<&favorite_album_window::play_selected>(IDC_FAVORITE_PLAY,
                                                                                     L"앨범 즐겨찾기 재생"),
    window_command<favorite_album_window>::of<&favorite_album_window::add_selected>(IDC_FAVORITE_TO_PLAYLIST,
                                                                                    L"앨범 즐겨찾기 재생 목록 추가"),
    window_command<favorite_album_window>::of<&favorite_album_window::delete_album>(IDC_FAVORITE_DELETE_ALBUM,
                                                                                    L"앨범 즐겨찾기 앨범 삭제"),
    window_command<favorite_album_window>::action(L"앨범 즐겨찾기 닫기", favorite_album_window::close_if_open),
};

constexpr auto favorite_album_action_items = action_items_of<favorite_album_commands>();

void favorite_album_window::on_command(int id, int) {
    run_button_command<favorite_album_window>(*this, favorite_album_commands, id);
}

} // namespace

void open_favorite_album_window_with(const std::vector<list_info*>& tracks) {
    if (favorite_album_window::open_one())
        return;
    std::vector<list_info> copies;
    for (const list_info* track : tracks)
        copies.push_back(*track);
    favorite_album_window::open_only([&] { return new favorite_album_window(std::move(copies)); });
}

void open_favorite_album_window() {
    open_favorite_album_window_with({});
}

bool is_favorite_album_window_open() {
    return favorite_album_window::open_one() != nullptr;
}

favorite_album_actions::favorite_album_actions()
    : table_action_set(favorite_album_set_id, favorite_album_scope, favorite_album_action_items) {}
