// An action set made from a table, which must outlive it.
//
//     constexpr action_item queue_items[] = {
//         {L"삭제\tDelete", remove_selected},
//         {L"닫기", [] { close_queue_dialog(); }},
//     };
//     static_component_registrar<table_action_set> queue_actions(queue_set_id, queue_scope, queue_items);
#pragma once

#include "common/services/command_handler.h"
#include "contracts/action_set.h"

#include <span>

struct action_item {
    const wchar_t* caption;
    command_handler run = {};
};

class table_action_set : public static_component<action_set> {
public:
    table_action_set(const GUID& set_id, const GUID& scope_id, std::span<const action_item> items)
        : set_id_(set_id), scope_id_(scope_id), items_(items) {}

    const GUID* get_set_id() override { return &set_id_; }
    const GUID* get_scope_id() override { return &scope_id_; }
    int get_count() override { return static_cast<int>(items_.size()); }

    int get_caption(int index, const wchar_t** caption) override {
        if (has(index))
            *caption = items_[index].caption;
        return get_count();
    }

    void execute(int index, const std::vector<list_info*>& selection) override {
        if (has(index))
            items_[index].run(selection);
    }

private:
    bool has(int index) { return index >= 0 && index < get_count(); }

    GUID set_id_;
    GUID scope_id_;
    std::span<const action_item> items_;
};
