// Builds menus from the `menu_group` components, arranged as the user chose, and runs their items. Each request yields
// a new object. UI thread only.
#pragma once

#include "contracts/list_info.h"
#include "contracts/menu_group.h"

#include <windows.h>

#include <string>
#include <vector>

enum menu_index : int {
    file_menu = 0,
    play_menu = 1,
    view_menu = 2,
    option_menu = 3,
    help_menu = 4,
    playlist_menu = 5,
    playlist_add_menu = 6,
    playlist_del_menu = 7,
    playlist_operation_menu = 8,
    miniplayer_menu = 9,
    miniplayer_add_menu = 10,
    miniplayer_del_menu = 11,
};

struct menu_item_entry {
    menu_group* group;
    int index;
    std::wstring text;
};

class menu_manager : public component {
public:
    static constexpr GUID kind = make_guid("{627E2FF8-C6BA-4D0B-8A53-90C24C0D9450}");

    // Each chooses the items of the next popup: a whole menu; the items at a position that have no command number; or
    // one group's items, of which a `filter` that is not null keeps those whose caption holds it.
    virtual void prepare_menu(int menu_index) = 0;
    virtual void prepare_position(menu_position position) = 0;
    virtual void prepare_group(menu_position position, const wchar_t* group_name, const wchar_t* filter) = 0;

    // The caller destroys the popup.
    virtual HMENU create_hmenu() = 0;
    // Runs the item behind an id of the last popup.
    virtual void execute(int command_id, const std::vector<list_info*>& selection) = 0;
    virtual void get_id_range(int* first, int* end) = 0;

    // Both show a popup at a point of the screen, with TPM_ flags, and run what is chosen.
    virtual void track_popup(HWND owner, int x, int y, UINT flags, const std::vector<list_info*>& selection) = 0;
    virtual void track_main_popup(HWND owner, int x, int y, UINT flags) = 0;

    // Runs the first item of any group that has this `menu_group::get_command_id`.
    virtual void run_command(int command_number, const std::vector<list_info*>& selection) = 0;
    // Appends the items of all menus.
    virtual void collect_items(std::vector<menu_item_entry>& items) = 0;

protected:
    // The manager deletes itself in `release`; its destructor holds this place in the order of operations.
    virtual ~menu_manager() = default;

public:
    // As `prepare_position`, with the items that have a command number.
    virtual void prepare_position_all(menu_position position) = 0;
};
