// The menu items that open or add the disc of a CD drive, one per drive that holds a disc. UI thread.
#pragma once

#include "contracts/menu_group.h"

#include <string>
#include <vector>

struct cd_drive_entry {
    wchar_t letter = 0;
    std::wstring root;
    std::wstring label;
};

// The CD drives, C: to Z:, that hold a disc.
std::vector<cd_drive_entry> scan_cd_drives();
// "cdda://D.cda".
std::wstring drive_path(wchar_t letter);
// Replaces the main player's active playlist by the disc's tracks, and plays the first of them.
void open_disc(wchar_t letter);
void add_disc(wchar_t letter);

class cd_drive_menu final : public static_component<menu_group> {
public:
    enum class action { open, add };

    explicit cd_drive_menu(action kind) : action_(kind) {}

    const wchar_t* get_name() override;
    menu_position get_menu_position() override;
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    bool is_dynamic() override { return true; }

private:
    action action_;
    std::vector<cd_drive_entry> drives_;
    std::vector<std::wstring> captions_;
};
