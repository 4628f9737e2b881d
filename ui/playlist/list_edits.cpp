/*
 * Moves, removes and inserts playlist entries in bulk. Entries are followed by id across changes,
 * because rows shift and a removal frees the entry. keep_only turns its selection round and leaves
 * the work to remove_entries. put_paths either hands the paths over as one add or inserts them
 * singly, with messages dispatched in between, and so has to find its playlist again for each
 * item.
 */
#include "ui/playlist/list_edits.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>

#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/play_manager.h"

namespace {

// A bar can't occur in a Windows path and "://" marks an address, so neither is looked up on disk.
// A path that can't be read counts as no folder.
bool is_folder(const std::wstring& path) {
    if (path.find(L'|') != std::wstring::npos || path.find(L"://") != std::wstring::npos)
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Each folder is replaced by the files found in it that match `mask`, so one without a match adds
// nothing. Other paths pass through unchecked, in their places.
std::vector<std::wstring> with_folders_expanded(std::span<const std::wstring> paths, const std::wstring& mask) {
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths) {
        std::vector<std::wstring> found;
        if (is_folder(path))
            utility::find_files(path.c_str(), mask.c_str(), found, true);
        else
            found.push_back(path);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace

int move_entries(playlist& list, std::span<const int> rows, int delta) {
    // The first row can't go above 0 nor the last below the end. In a list of 5, rows 2 and 3
    // asked to move by 5 move by 1, as 5 - 1 - 3 = 1.
    delta = rows.empty() ? 0 : std::clamp(delta, -rows.front(), list.count() - 1 - rows.back());
    if (delta == 0)
        return 0;
    const int first = rows.front() + std::min(delta, 0);
    // Covers just the rows that can change. For A B C D E with rows 1 and 3 moved by 1, `first` is
    // 1 and there are 4 places: B takes place 1 and D place 3, while places 0 and 2 stay null for
    // the others.
    std::vector<const list_info*> order(rows.back() - rows.front() + 1 + std::abs(delta));
    for (int row : rows)
        order[row + delta - first] = list.entry_at(row);

    int staying = first;
    auto moving = rows.begin();
    // Fills the null places with the entries that stay, in their old order, stepping over the
    // moving rows. In the example C and E are taken, which gives C B E D and so the list A C B E
    // D.
    for (const list_info*& place : order) {
        if (place)
            continue;
        for (; moving != rows.end() && *moving == staying; ++moving)
            ++staying;
        place = list.entry_at(staying++);
    }

    // An earlier swap may have carried an entry elsewhere, so its present row is looked up by id.
    // Once a row is filled, later swaps leave it alone.
    for (int row = first; const list_info* entry : order)
        list.swap(row++, list.find_entry(entry->entry_id.c_str()));
    return delta;
}

void remove_entries(playlist& list, std::span<list_info* const> entries) {
    // Each removal frees an entry, which the selection may name twice.
    std::vector<std::wstring> ids;
    for (const list_info* entry : entries)
        ids.push_back(entry->entry_id);
    for (const std::wstring& id : ids)
        list.remove(id.c_str());
}

// Marks rows rather than comparing pointers, so an entry named twice does no harm and one no
// longer in the list is skipped. An empty selection removes every row.
void keep_only(playlist& list, std::span<list_info* const> entries) {
    std::vector<bool> kept(list.count());
    for (const list_info* entry : entries)
        if (const int row = list.find_entry(entry->entry_id.c_str()); row >= 0)
            kept[row] = true;
    std::vector<list_info*> others;
    for (int row = 0; row < list.count(); ++row)
        if (!kept[row])
            others.push_back(list.entry_at(row));
    remove_entries(list, others);
}

unread_paths put_paths(play_manager& player, std::span<const std::wstring> paths, int row) {
    unread_paths unread;
    if (!player.get_active_playlist())
        return unread;
    // The id is kept instead of a pointer, because the messages dispatched below may remove the
    // playlist.
    const std::wstring list_id = player.get_active_playlist()->get_id();
    // A close refused meanwhile gives up the rest of the drop, as it does the rest of one list's add.
    const stop_signal::thread_scope until_given_up(
        [generation = stop_signal::download_generation()] { return stop_signal::download_generation() != generation; });
    // Below the last row the folders' files are found and added as one add, which counts them.
    if (row < 0) {
        unread.add_all_to(*player.get_active_playlist(), paths);
        return unread;
    }
    std::vector<std::wstring> items = with_folders_expanded(paths, core::build_openfolder_mask(false));
    // Each item is inserted before the same row and pushes the earlier ones down. Inserting c, b,
    // a at row 2 leaves a, b, c from row 2 on.
    std::ranges::reverse(items);
    add_progress progress(int(items.size()));
    for (const std::wstring& item : items) {
        playlist* list = player.find_playlist(list_id.c_str());
        // Items inserted before the break stay in the list, and their unread paths are still
        // returned.
        if (!list || stop_signal::is_set())
            break;
        unread.keep(item, list->insert_path(row, item.c_str()) >= 0, list->take_list_report());
        progress.advance();
        utility::message_pump();
    }
    return unread;
}

std::vector<std::wstring> folders_of(std::span<list_info* const> entries) {
    std::vector<std::wstring> folders;
    std::unordered_set<std::wstring> seen;
    for (const list_info* entry : entries) {
        const std::wstring_view folder = folder_of(container_file_of(entry->path));
        // Addresses are left out. Folders are compared in lower case, so "C:\Music" and "c:\music"
        // give one result, in the spelling met first.
        if (entry->path.find(L"://") == std::wstring::npos && !folder.empty() && seen.insert(lower_case(folder)).second)
            folders.push_back(std::wstring(folder) + L'\\');
    }
    return folders;
}
