// Menu items that a library offers; the menu manager builds all menus from such groups. UI thread only.
// For a fixed set of items use `table_menu_group` (common/services/table_menu_group.h).
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <vector>

// Files a group under one of the twelve menus, and orders it within that menu. Any other value means the file menu.
enum class menu_position : int {
    file_open = 0,
    file_tools = 1,
    file_exit = 2,
    play = 3,
    play_effects = 4,
    view = 5,
    option = 6,
    help = 7,
    playlist = 8, // the menu of the selected rows
    playlist_add = 9,
    playlist_del = 10,
    playlist_operation = 11,
    miniplayer = 12, // the menu of the selected rows
    miniplayer_add = 13,
    miniplayer_del = 14,
};

class menu_group : public component {
public:
    static constexpr GUID kind = make_guid("{894FA597-44D5-4F5F-8F2C-1B3F37A53950}");
    static constexpr int no_command = -1;

    virtual const wchar_t* get_name() = 0;
    virtual menu_position get_menu_position() = 0;
    virtual int get_count() = 0;
    // Submenus and the item's name joined with "|", then optionally a tab and the default shortcut: "재생 큐|추가\tQ".
    // The name "-" makes a separator. Null for an index past the end; valid until the group's next call.
    virtual void get_caption(int index, const wchar_t** caption) = 0;
    // The number by which `menu_manager::run_command` finds the item.
    virtual int get_command_id(int /*index*/) { return no_command; }
    // `selection` holds the selected rows of the calling list window, in row order; other callers leave it empty.
    virtual void execute(int index, const std::vector<list_info*>& selection) = 0;
    // A dynamic group's items change at run time: it is asked for them each time a menu is built.
    virtual bool is_dynamic() { return false; }
    virtual bool is_checked(int /*index*/) { return false; }
    // A disabled item is greyed and never run.
    virtual bool is_disabled(int /*index*/) { return false; }
    virtual bool is_radio_checked(int /*index*/) { return false; }
};
