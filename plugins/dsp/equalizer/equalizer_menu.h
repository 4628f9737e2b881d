// The equalizer's part of the play menu: its switch, the built-in presets, and the user's own.
#pragma once

#include "contracts/menu_group.h"

class equalizer_menu : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Equalizer"; }
    menu_position get_menu_position() override { return menu_position::play_effects; }
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    bool is_checked(int index) override;
    bool is_radio_checked(int index) override;

private:
    static constexpr int switch_item = 0;
    static constexpr int reset_item = 2;

    // Keeps its mark while sliders move and the user's own presets are loaded.
    int last_preset_item_ = reset_item;
};
