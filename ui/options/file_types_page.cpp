#include "ui/options/file_types_page.h"

#include <shlobj.h>

#include <algorithm>

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "contracts/file_type_record.h"
#include "ui/options/resource.h"

namespace {

enum column : int { extensions_column, description_column };

bool is_connected(const std::wstring& extension) {
    return utility::registry_file_connected(extension.c_str());
}

std::vector<stringx> as_stringx(const std::vector<std::wstring>& texts) {
    std::vector<stringx> converted;
    for (const std::wstring& text : texts)
        converted.emplace_back(text.c_str());
    return converted;
}

} // namespace

file_types_page::file_types_page() : options_page(IDD_FILE_TYPES_PAGE, L"File Types", L"General") {}

void file_types_page::on_create() {
    list_ctrl& rows = attach_list(IDC_PAGE_LIST, IDC_PAGE_V_SCROLL, IDC_PAGE_H_SCROLL);
    ListView_SetExtendedListViewStyleEx(rows.hwnd, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    const int width = client_rect_of(rows.hwnd).right;
    rows.insert_column(extensions_column, L"확장자", LVCFMT_LEFT, width / 3);
    rows.insert_column(description_column, L"설명", LVCFMT_LEFT, width - width / 3);

    for (auto type : components<file_type_record>()) {
        const std::wstring extensions = replace_all(replace_all(or_empty(type->get_mask()), L"*.", L""), L";", L"/");
        if (extensions.empty())
            continue;
        const int row = rows.insert_item(rows.get_item_count(), extensions.c_str());
        rows.set_item_text(row, description_column, or_empty(type->get_description()));
        ListView_SetCheckState(rows.hwnd, row, std::ranges::any_of(extensions_of(row), is_connected));
    }
    set_checked(IDC_FOLDER_VERBS, utility::rgistry_folder_connected());
}

void file_types_page::on_command(int id, int) {
    if (id == IDC_TICK_ALL || id == IDC_TICK_NONE)
        tick_all(id == IDC_TICK_ALL);
}

void file_types_page::on_apply() {
    const list_ctrl& rows = list(IDC_PAGE_LIST);
    std::vector<std::wstring> wanted, unwanted;
    for (int row = 0; row < rows.get_item_count(); ++row)
        std::ranges::copy(extensions_of(row),
                          std::back_inserter(ListView_GetCheckState(rows.hwnd, row) ? wanted : unwanted));

    // An extension can stand in several rows, and one tick is enough for it.
    std::erase_if(unwanted, [&](const std::wstring& extension) { return std::ranges::count(wanted, extension) > 0; });

    utility::registry_file(as_stringx(wanted), true, false);
    utility::registry_file(as_stringx(unwanted), false, wanted.empty());
    utility::registry_folder(checked(IDC_FOLDER_VERBS));
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void file_types_page::on_reset() {
    tick_all(false);
    set_checked(IDC_FOLDER_VERBS, false);
    on_apply();
}

std::vector<std::wstring> file_types_page::extensions_of(int row) const {
    const std::wstring cell = list(IDC_PAGE_LIST).get_item_text(row, extensions_column);
    std::vector<std::wstring> extensions;
    for (std::wstring_view extension : split(cell, L'/'))
        if (!extension.empty())
            extensions.emplace_back(extension);
    return extensions;
}

void file_types_page::tick_all(bool ticked) {
    const list_ctrl& rows = list(IDC_PAGE_LIST);
    for (int row = 0; row < rows.get_item_count(); ++row)
        ListView_SetCheckState(rows.hwnd, row, ticked);
}
