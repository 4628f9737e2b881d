/*
 * Fills a list once, when the page is created, either with the components that carry plug-in
 * information or with the config pages whose parent name matches this page's own name. The page's
 * name alone decides between the two, and the same test later settles whether the configure button
 * takes part in layout and commands. Opening a page reads the names back out of the selected row's
 * text, so the rows themselves are the record of what can be opened.
 */
#include "ui/options/plugin_list_page.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/component_info.h"
#include "ui/options/resource.h"

namespace {

// The values are column positions, so the columns must be inserted in this order. The parent
// column exists on category pages but not on the overview.
enum column : int { name_column, file_column, parent_column };

constexpr int button_gap = 7;

constexpr const wchar_t* nothing_listed = L"설치된 플러그인이 없습니다";
constexpr const wchar_t* nothing_chosen = L"설정할 플러그인을 목록에서 먼저 선택하십시오";

} // namespace

plugin_list_page::plugin_list_page(const wchar_t* category) : options_page(IDD_PLUGIN_LIST_PAGE, category) {}

LRESULT plugin_list_page::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SIZE)
        fit_controls();
    return options_page::dialog_proc(message, wparam, lparam);
}

bool plugin_list_page::is_overview() {
    return equal_ignoring_case(get_name(), overview);
}

void plugin_list_page::on_create() {
    list_ctrl& rows = attach_list(IDC_PAGE_LIST, IDC_PAGE_V_SCROLL, IDC_PAGE_H_SCROLL);
    rows.insert_column(name_column, L"이름", LVCFMT_LEFT, 0);
    rows.insert_column(file_column, L"파일", LVCFMT_LEFT, 0);
    if (is_overview()) {
        show(IDC_CONFIGURE, false);
        for (auto plugin : components<component_info>())
            add_row(format_wide(L"%s( ver %s )", or_empty(plugin->get_name()), or_empty(plugin->get_version())),
                    plugin->get_module_path(), nullptr);
    } else {
        // This column keeps width 0, since fit_controls widens just the other two. It stores the
        // parent name that on_command reads back.
        rows.insert_column(parent_column, L"Parent", LVCFMT_LEFT, 0);
        for (auto page : components<config_page>())
            if (equal_ignoring_case(or_empty(page->get_parent_name()), get_name()))
                add_row(or_empty(page->get_name()), page->get_module_path(), page->get_parent_name());
        // The note takes the place of the rows, and leaves nothing to be configured.
        if (rows.get_item_count() == 0) {
            rows.insert_item(0, nothing_listed);
            // The note is an ordinary row that can be selected, so on_command needs this flag to
            // keep from taking the note's text for a page name.
            listed_nothing_ = true;
            enable(IDC_CONFIGURE, false);
        }
    }
    fit_controls();
}

// Appends one row. A null `library` gives an empty file name, and a null `parent_name` leaves the
// parent column alone, as the overview has none.
void plugin_list_page::add_row(const std::wstring& name, const wchar_t* library, const wchar_t* parent_name) {
    list_ctrl& rows = list(IDC_PAGE_LIST);
    const int row = rows.insert_item(rows.get_item_count(), name.c_str());
    rows.set_item_text(row, file_column, std::wstring(file_name_of(or_empty(library))).c_str());
    if (parent_name)
        rows.set_item_text(row, parent_column, parent_name);
}

// Cuts strips off the bottom and right of the client area, and the list gets what remains. With a
// client area of 400 by 300, a button 25 high and scroll bars 17 thick, the button starts at 275,
// the space above it ends at 268, and the list becomes 383 by 251 with columns of 191 and 192.
void plugin_list_page::fit_controls() {
    RECT room = client_rect_of(hwnd);
    if (!is_overview()) {
        const RECT button = child_rect_of(item(IDC_CONFIGURE));
        room.bottom -= height_of(button);
        place_window(item(IDC_CONFIGURE), rect_at(0, room.bottom, width_of(button), height_of(button)));
        room.bottom -= button_gap;
    }
    room.right -= width_of(child_rect_of(item(IDC_PAGE_V_SCROLL)));
    room.bottom -= height_of(child_rect_of(item(IDC_PAGE_H_SCROLL)));

    list_ctrl& rows = list(IDC_PAGE_LIST);
    place_window(rows.hwnd, room);
    rows.place_scroll_bars();
    rows.set_column_width(name_column, room.right / 2);
    rows.set_column_width(file_column, room.right - room.right / 2);
}

void plugin_list_page::on_command(int id, int) {
    if (id != IDC_CONFIGURE || is_overview() || listed_nothing_)
        return;
    const list_ctrl& rows = list(IDC_PAGE_LIST);
    // Starting at -1 makes the search include row 0. Of several selected rows the first is taken.
    if (const int row = rows.get_next_item(-1, LVNI_SELECTED); row >= 0)
        config_container(rows.get_item_text(row, parent_column).c_str(), rows.get_item_text(row, name_column).c_str())
            .modal(owner_window());
    else
        MessageBoxW(owner_window(), nothing_chosen, product_name, MB_OK | MB_ICONINFORMATION);
}
