// The `menu_manager`: builds a popup from the arrangement when it is needed, so that its items and marks are current.
#pragma once

#include "common/services/menu_node.h"
#include "contracts/menu_manager.h"

class popup_menu_manager final : public created_component<menu_manager> {
public:
    void prepare_menu(int menu_index) override;
    void prepare_position(menu_position position) override;
    void prepare_position_all(menu_position position) override;
    void prepare_group(menu_position position, const wchar_t* group_name, const wchar_t* filter) override;
    HMENU create_hmenu() override;
    void execute(int command_id, const std::vector<list_info*>& selection) override;
    void get_id_range(int* first, int* end) override;
    void track_popup(HWND owner, int x, int y, UINT flags, const std::vector<list_info*>& selection) override;
    void track_main_popup(HWND owner, int x, int y, UINT flags) override;
    void run_command(int command_number, const std::vector<list_info*>& selection) override;
    void collect_items(std::vector<menu_item_entry>& items) override;

private:
    void prepare(int id_value, menu_node tree);
    void append_nodes(HMENU menu, const menu_node& parent);
    void append_item(HMENU menu, const menu_node& node);

    menu_node root_;
    int first_id_ = 0;
    std::vector<menu_item_ref> commands_; // by command id, from the first on
};
