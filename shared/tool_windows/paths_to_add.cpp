/*
 * Shows the menu, waits for the choice and then runs the dialog that belongs to it, all within one
 * call. A dismissed menu, a cancelled dialog and a folder without matches all give an empty list.
 */
#include "shared/tool_windows/paths_to_add.h"

#include "common/core/core.h"
#include "common/core/utility.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"

#include <algorithm>

namespace {

// None may be 0, which TrackPopupMenu returns when the menu is dismissed; neither branch below
// then runs.
enum add_command { add_files = 2000, add_folder = 2001, add_playlists = 2002 };

} // namespace

std::vector<std::wstring> choose_paths_to_add(HWND owner, HWND button) {
    RECT area;
    GetWindowRect(button, &area);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, add_files, L"파일 추가");
    AppendMenuW(menu, MF_STRING, add_folder, L"폴더 추가");
    AppendMenuW(menu, MF_STRING, add_playlists, L"재생 목록 추가");
    // TPM_RETURNCMD hands the choice back here instead of sending the owner a WM_COMMAND. With
    // TPM_BOTTOMALIGN the menu's lower edge lies on the button's upper one.
    const int command =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, area.left, area.top, 0, owner, nullptr);
    DestroyMenu(menu);
    std::vector<std::wstring> paths;
    if (command == add_files || command == add_playlists) {
        // Files and playlists share one dialog and differ only in its filter.
        const std::wstring mask = core::build_openfile_mask(command == add_playlists);
        file_dialog chooser(true, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                            mask.c_str(), owner);
        if (chooser.modal() != IDOK)
            return {};
        paths = chooser.get_paths();
        std::ranges::sort(paths);
    } else if (command == add_folder) {
        folder_dialog chooser;
        chooser.show_subfolder_check = true;
        if (chooser.modal(owner) != IDOK)
            return {};
        utility::find_files(chooser.get_path(), core::build_openfolder_mask(false).c_str(), paths,
                            chooser.get_subfolder());
    }
    return paths;
}
