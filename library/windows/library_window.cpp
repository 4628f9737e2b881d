/*
 * Carries tracks from the library's windows to the main player and builds the context menu of
 * tracks. Callers own the records and pass pointers to them, so the records must stay in place
 * until the call returns. run_track_menu shows three commands of its own followed by a copy of the
 * playlist menu, then runs the choice. library_reader works in two steps: start sets a worker
 * copying, a posted message announces the end, and take collects the result.
 */
#include "library/windows/library_window.h"

#include <array>

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/thread.h"
#include "common/core/utility.h"
#include "common/ui/clipboard.h"
#include "contracts/library.h"
#include "contracts/main_window.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"

namespace {

play_manager* main_player() {
    return core::get_player(true);
}

constexpr int longest_menu_text = 1024;

} // namespace

std::vector<list_info> tracks_of_paths(const std::vector<std::wstring>& paths) {
    std::vector<list_info> tracks;
    for (const std::wstring& path : paths)
        core::add_file(path.c_str(), tracks);
    return tracks;
}

// The pointers may go stale when `tracks` grows, so take them after the last track is in.
track_pointers pointers_to(std::vector<list_info>& tracks) {
    track_pointers pointers;
    pointers.reserve(tracks.size());
    for (list_info& track : tracks)
        pointers.push_back(&track);
    return pointers;
}

// The player, the tracks and the active playlist are checked before anything is stopped or
// cleared, so a call that cannot play leaves the current playback alone.
void play_tracks(const track_pointers& tracks) {
    play_manager* player = main_player();
    if (!player || tracks.empty())
        return;
    playlist* active = player->get_active_playlist();
    if (!active)
        return;
    if (player->is_playing())
        player->stop(stop_reason::replaced);
    active->clear();
    active->add_entries(tracks);
    player->set_playing_playlist(active->get_id());
    // The playlist may still be empty if no entry was accepted, so the count is tested before
    // entry 0 is read.
    if (playlist* playing = player->get_playing_playlist(); playing && playing->count() > 0)
        player->play(*playing->entry_at(0));
}

void add_tracks_to_playlist(const track_pointers& tracks) {
    if (play_manager* player = main_player(); player && !tracks.empty())
        if (playlist* active = player->get_active_playlist())
            active->add_entries(tracks);
}

bool copy_track_paths(HWND owner, const track_pointers& tracks) {
    std::vector<std::wstring> paths;
    paths.reserve(tracks.size());
    for (const list_info* track : tracks)
        paths.push_back(track->path);
    return copy_files_to_clipboard(owner, paths);
}

// Submenus are rebuilt, not shared, because destroying a menu destroys its submenus too. Command
// ids are kept, so a choice made in the copy means the same as in the source.
void append_menu_copy(HMENU destination, HMENU source) {
    const int count = GetMenuItemCount(source);
    for (int position = 0; position < count; ++position) {
        std::array<wchar_t, longest_menu_text> text{};
        // Set up anew for each item, since GetMenuItemInfoW overwrites cch with the length of the
        // text it found.
        MENUITEMINFOW item{.cbSize = sizeof(item),
                           .fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING,
                           .dwTypeData = text.data(),
                           .cch = static_cast<UINT>(text.size() - 1)};
        if (!GetMenuItemInfoW(source, position, TRUE, &item))
            continue;
        if (item.hSubMenu) {
            const HMENU copy = CreatePopupMenu();
            append_menu_copy(copy, item.hSubMenu);
            // These state bits have the same values as the MF_ flags of AppendMenuW and can be
            // passed straight on.
            AppendMenuW(destination, MF_POPUP | (item.fState & (MFS_DISABLED | MFS_CHECKED)),
                        reinterpret_cast<UINT_PTR>(copy), text.data());
        } else if (item.fType & MFT_SEPARATOR) {
            AppendMenuW(destination, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(destination, MF_STRING | (item.fState & (MFS_DISABLED | MFS_CHECKED)), item.wID, text.data());
        }
    }
}

// Starting as if after a separator makes a leading one go too. From separator, A, separator,
// separator, B, separator the loop leaves A, separator, B, separator, and the last step removes
// the final one.
void trim_menu_separators(HMENU menu) {
    const auto is_separator = [menu](int position) {
        MENUITEMINFOW item{.cbSize = sizeof(item), .fMask = MIIM_FTYPE};
        return GetMenuItemInfoW(menu, position, TRUE, &item) && (item.fType & MFT_SEPARATOR);
    };
    bool after_separator = true;
    // A removal moves the next item to the same position, so the position stays and the count is
    // asked again.
    for (int position = 0; position < GetMenuItemCount(menu);) {
        const bool separator = is_separator(position);
        if (separator && after_separator) {
            RemoveMenu(menu, position, MF_BYPOSITION);
            continue;
        }
        after_separator = separator;
        ++position;
    }
    if (const int last = GetMenuItemCount(menu) - 1; last >= 0 && is_separator(last))
        RemoveMenu(menu, last, MF_BYPOSITION);
}

std::wstring library_data_file(const wchar_t* name) {
    const std::wstring folder = join_path(folder_of(module_file_path(this_library())), L"library");
    utility::check_directory(folder.c_str());
    return join_path(folder, name);
}

HWND main_window_handle() {
    const auto window = first_component<main_window>();
    return window ? window->get_hwnd() : nullptr;
}

// The base class gets a pointer to the scope, so the scope is copied into a member that lives as
// long as the window. The parameter hides the inherited key_scope, hence `this->`.
library_window::library_window(unsigned template_id, const GUID& key_scope)
    : framed_dialog(template_id), scope_(key_scope) {
    has_minimize_button = true;
    snaps_to_windows = true;
    this->key_scope = &scope_;
}

int library_window::run_track_menu(POINT at, const track_pointers& tracks, const wchar_t* copy_caption) {
    const unique_menu popup(CreatePopupMenu());
    AppendMenuW(popup.get(), MF_STRING, play_command, L"재생");
    AppendMenuW(popup.get(), MF_STRING, add_command, L"재생 목록에 추가");
    AppendMenuW(popup.get(), MF_STRING, copy_command, copy_caption);
    const auto menus = first_component<menu_manager>();
    if (menus) {
        AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
        menus->prepare_position(menu_position::playlist);
        // This menu and its submenus are destroyed at the end of the block, so its items are
        // copied into the popup.
        const unique_menu playlist_items(menus->create_hmenu());
        trim_menu_separators(playlist_items.get());
        append_menu_copy(popup.get(), playlist_items.get());
        // If no item was copied, the separator appended above now stands last and is removed here.
        trim_menu_separators(popup.get());
    }
    // The window may be gone once the menu closes, so its handle is taken beforehand. In that case
    // 0 is returned and `tracks`, which may have gone with it, is not touched.
    const HWND window = hwnd;
    int command = 0;
    if (!survives([&] {
            command = TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window,
                                     nullptr);
        }))
        return 0;
    switch (command) {
    case 0:
        break;
    case play_command:
        play_tracks(tracks);
        break;
    case add_command:
        add_tracks_to_playlist(tracks);
        break;
    case copy_command:
        copy_track_paths(window, tracks);
        break;
    default:
        // Ids other than the three above come from the copied playlist items, so they go back to
        // the menu manager.
        if (menus)
            menus->execute(command, tracks);
    }
    return command;
}

class library_reader::worker : public thread {
public:
    worker(HWND window, UINT message) : window_(window), message_(message) {}
    // Waits while `tracks` still exists: members are destroyed before the base class, and the
    // thread could still be writing to them.
    ~worker() override { wait(); }

    int run() override {
        if (library* store = core::get_library())
            store->get_entries(tracks);
        // Posted after the last write to `tracks`, and without making the worker wait for the
        // window. It is posted even when there is no library, so the window still gets its answer.
        PostMessageW(window_, message_, 0, 0);
        return 0;
    }

    std::vector<list_info> tracks;

private:
    HWND window_;
    UINT message_;
};

library_reader::library_reader() = default;
library_reader::~library_reader() = default;

// If no thread can be created, the copying is done here and blocks the caller, but the message is
// posted all the same. A second start waits for the previous worker and drops its tracks.
void library_reader::start(HWND window, UINT arrived_message) {
    worker_ = std::make_unique<worker>(window, arrived_message);
    if (!worker_->create())
        worker_->run();
}

// Waits for the worker to finish, so a call before the message arrives blocks but still gets the
// full list. Without a start, or when called a second time, it gives an empty one.
std::vector<list_info> library_reader::take() {
    if (!worker_)
        return {};
    worker_->wait();
    std::vector<list_info> tracks = std::move(worker_->tracks);
    worker_.reset();
    return tracks;
}
