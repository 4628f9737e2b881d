#include "library/library_page.h"

#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/folder_dialog.h"
#include "library/library_store.h"
#include "library/library_update.h"
#include "library/radio/directory_request.h"
#include "library/resource.h"

library_page::library_page(library_store& store) : options_page(IDD_LIBRARY_PAGE, L"Library"), store_(store) {}

void library_page::on_create() {
    for (const std::wstring& folder : store_.get_watched_folders())
        add_choice(IDC_FOLDER_LIST, folder);
    set_text(IDC_RANKING_SITE, ranking_site_address());
}

void library_page::on_apply() {
    std::wstring site(trimmed(text(IDC_RANKING_SITE)));
    // The window adds paths that begin with a separator.
    while (site.ends_with(L'/'))
        site.pop_back();
    set_ranking_site_address(site);
}

void library_page::on_command(int id, int code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDC_ADD_FOLDER)
        add_folder();
    else if (id == IDC_DELETE_FOLDER)
        delete_folder();
    else if (id == IDC_UPDATE)
        update();
}

void library_page::add_folder() {
    folder_dialog chooser(true);
    if (chooser.modal(owner_window()) == IDOK)
        add_choice(IDC_FOLDER_LIST, chooser.get_path());
}

void library_page::delete_folder() {
    if (int selected = selection(IDC_FOLDER_LIST); selected >= 0)
        remove_choice(IDC_FOLDER_LIST, selected);
}

// The list box sorts its items, so that a folder comes before the folders inside it.
void library_page::update() {
    std::vector<std::wstring> folders;
    for (int index = 0; index < choice_count(IDC_FOLDER_LIST); ++index)
        folders.push_back(choice_text(IDC_FOLDER_LIST, index));
    std::vector<std::wstring> missing;
    for (const std::wstring& folder : folders)
        if (const DWORD attributes = GetFileAttributesW(folder.c_str());
            attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            missing.push_back(folder);
    if (!start_library_update(store_, std::move(folders)))
        return;
    wait_for_library_update(owner_window());
    // The page may have gone with its dialog meanwhile.
    if (!IsWindow(hwnd))
        return;
    std::vector<list_info> entries;
    store_.get_entries(entries);
    set_text(IDC_UPDATE_RESULT, format_wide(L"곡 %d개를 찾았습니다", int(entries.size())));
    // A folder that was renamed or deleted stays in the list, for a disk that comes back; the user learns why it gave
    // nothing.
    if (!missing.empty())
        MessageBoxW(owner_window(),
                    (L"다음 폴더가 없어 곡을 찾지 못했습니다. 이름이 바뀌었거나 지워졌습니다:\n" + join(missing, L"\n"))
                        .c_str(),
                    product_name, MB_OK | MB_ICONWARNING);
}
