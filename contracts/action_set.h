// The actions of one window that the user can bind to keys. UI thread only.
// Sets are written as tables: see `table_action_set` (common/services/table_action_set.h).
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <vector>

// A scope names the window whose key presses reach a set. Other windows define scopes of their own.
inline constexpr GUID main_window_scope = make_guid("{525E12D4-2C6E-419F-9386-71A90081BE97}");
inline constexpr GUID playlist_window_scope = make_guid("{382FA423-1DBD-4860-ABAD-8556B2D023DA}");
inline constexpr GUID mini_player_scope = make_guid("{47C5863F-CD6B-448B-ADC0-4CE3C6CCC178}");

class action_set : public component {
public:
    static constexpr GUID kind = make_guid("{C6DA19A7-3CE0-4674-A531-296D54CD7163}");

    // The action file stores bindings by set id and index, so neither may change.
    virtual const GUID* get_set_id() = 0;
    virtual const GUID* get_scope_id() = 0;
    virtual int get_count() = 0;
    // The action's name, then optionally a tab and its default key: "메인 파일 메뉴\tAlt+F". An index past the end
    // leaves `caption` as it is. Returns the count.
    virtual int get_caption(int index, const wchar_t** caption) = 0;
    // `selection` is what the window passed with the key: its selected rows, or nothing.
    virtual void execute(int index, const std::vector<list_info*>& selection) = 0;
    // A further text about the action.
    virtual void get_extra(int /*index*/, const wchar_t** text) { *text = L""; }
};
