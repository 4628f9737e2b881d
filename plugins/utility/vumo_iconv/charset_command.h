// The playlist-menu items that re-read the tag texts of the selected rows from a legacy charset the user picks. Only
// the playlist entries change; no file is written. UI thread.
#pragma once

#include "contracts/list_info.h"
#include "contracts/menu_group.h"

#include <string>
#include <vector>

struct charset_choice {
    const char* charset; // null for the help item and separators
    const wchar_t* display_name;
};

class iconv_convert_command : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"IConv Convert"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;

private:
    std::wstring caption_;
};

// Re-reads one row's texts in the charset, from its ID3v2 tag or its cue sheet. False when neither applies; the row
// then keeps its texts.
bool convert_row(list_info& row, const char* charset);
