// A tree view of the arranged menus. Its texts are the names; each item also carries what it stands for.
#pragma once

#include "common/services/menu_node.h"
#include "common/ui/tree_ctrl.h"

#include <deque>

class menu_tree : public tree_ctrl {
public:
    enum class role { menu, submenu, item, separator };

    struct entry {
        role is;
        int menu_index;
        menu_item_ref item; // of an item or a separator
        std::wstring key;
    };

    // From the arrangement in force. A menu without items is left out, and so are separators that would not show.
    void fill();

    // Null for no item.
    entry* entry_of(HTREEITEM item);
    std::wstring text_of(HTREEITEM item) const;
    // The texts from the outermost submenu down, joined with "|".
    std::wstring path_of(HTREEITEM item) const;
    // The items and separators, in the order of the menus.
    std::vector<HTREEITEM> leaves(HTREEITEM parent = nullptr) const;

    // On TVN_BEGINDRAG: the item follows the mouse among its siblings until the button is released.
    void begin_drag(HTREEITEM item);

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    HTREEITEM add(HTREEITEM parent, const std::wstring& text, entry what);
    void add_children(HTREEITEM parent, const menu_node& node, int menu_index);
    void drag_to(POINT point);
    void scroll_towards_cursor();
    HTREEITEM copy(HTREEITEM item, HTREEITEM parent, HTREEITEM after);

    std::deque<entry> entries_;
    bool dragging_ = false;
    HTREEITEM last_hover_ = nullptr;
};
