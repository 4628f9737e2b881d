// A menu group with a fixed set of items. The table must outlive the group.
//
//     constexpr menu_item lyrics_items[] = {
//         {L"가사 보기", show_lyrics},
//         {L"-"},
//         {.caption = L"항상 위", .run = [] { set_topmost(!is_topmost()); }, .checked = is_topmost},
//     };
//     static_component_registrar<table_menu_group> lyrics_menu(L"Lyrics", menu_position::view, lyrics_items);
#pragma once

#include "common/services/command_handler.h"
#include "contracts/menu_group.h"

#include <span>

struct menu_item {
    using predicate = bool (*)();

    const wchar_t* caption;
    command_handler run = {};
    int command = menu_group::no_command;
    predicate checked = nullptr;
    predicate disabled = nullptr;
    predicate radio_checked = nullptr;
};

class table_menu_group : public static_component<menu_group> {
public:
    table_menu_group(const wchar_t* name, menu_position position, std::span<const menu_item> items)
        : name_(name), position_(position), items_(items) {}

    const wchar_t* get_name() override { return name_; }
    menu_position get_menu_position() override { return position_; }
    int get_count() override { return static_cast<int>(items_.size()); }
    void get_caption(int index, const wchar_t** caption) override { *caption = item(index).caption; }
    int get_command_id(int index) override { return item(index).command; }
    void execute(int index, const std::vector<list_info*>& selection) override { item(index).run(selection); }
    bool is_checked(int index) override { return holds(item(index).checked); }
    bool is_disabled(int index) override { return holds(item(index).disabled); }
    bool is_radio_checked(int index) override { return holds(item(index).radio_checked); }

private:
    menu_item item(int index) { return index >= 0 && index < get_count() ? items_[index] : menu_item{nullptr}; }
    static bool holds(menu_item::predicate test) { return test && test(); }

    const wchar_t* name_;
    menu_position position_;
    std::span<const menu_item> items_;
};
