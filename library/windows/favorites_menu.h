// The favourites in the player's menus: one instance in the file menu plays the chosen item, another in the
// playlist-add menu appends it. The items are read from their file again after it has changed. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "contracts/component.h"
#include "contracts/menu_group.h"

enum class favorites_menu_mode : int { open = 0, append = 1 };

class favorites_menu : public static_component<menu_group> {
public:
    menu_position get_menu_position() final;
    int get_count() final;
    void get_caption(int index, const wchar_t** caption) final;
    void execute(int index, const std::vector<list_info*>& selection) final;
    bool is_dynamic() final { return true; }

protected:
    explicit favorites_menu(favorites_menu_mode mode) : mode(mode) {}

    // Whether the file has changed since it was last read; asking clears the mark.
    virtual bool needs_reading() = 0;
    // The captions of the items, with their submenus.
    virtual std::vector<std::wstring> read_items() = 0;
    virtual std::vector<list_info> tracks_of(int index) = 0;

    const favorites_menu_mode mode;

private:
    std::vector<std::wstring> captions_;
};
