/*
 * Edits a private copy of the entries through a list box and two text fields. The buttons change
 * the copy and the box in step, so a row of the box is also the index in `entries_`. Until
 * `on_apply`, the menu and the settings keep the old entries.
 */
#include "plugins/utility/vumo_utility/utility_page.h"

#include "common/core/text.h"
#include "plugins/utility/vumo_utility/resource.h"

#include <algorithm>

namespace {

constexpr const wchar_t* caption = L"Vu Mo Player";
// The longest name or target kept, in wchar_t units; the rest is cut off without a message.
constexpr std::size_t field_room = 1024;

} // namespace

utility_page::utility_page() : options_page(IDD_UTILITY_PAGE, L"Utility", L"Others") {}

void utility_page::on_create() {
    entries_ = utility_entries();
    show_entries();
}

void utility_page::show_entries() {
    std::vector<std::wstring> names;
    for (const utility_entry& entry : entries_)
        names.push_back(entry.name);
    set_choices(IDC_ENTRIES, names);
}

void utility_page::on_command(int id, int code) {
    switch (id) {
    case IDC_ENTRIES:
        // Other notifications of the list are ignored, so they do not overwrite what the user has
        // typed.
        if (const int row = selection(IDC_ENTRIES); code == LBN_SELCHANGE && row >= 0 && row < std::ssize(entries_)) {
            set_text(IDC_NAME, entries_[row].name);
            set_text(IDC_TARGET, entries_[row].target);
        }
        return;
    case IDC_ADD:
        return add();
    case IDC_CHANGE:
        return change();
    case IDC_DELETE:
        return remove();
    }
}

// True means that a field was empty and the user has been told. The name is tested first, so there
// is only one message.
bool utility_page::refuse_empty_fields(const wchar_t* target_missing) {
    const wchar_t* complaint = text(IDC_NAME).empty()     ? L"이름을 입력하세요"
                               : text(IDC_TARGET).empty() ? target_missing
                                                          : nullptr;
    if (complaint)
        MessageBoxW(owner_window(), complaint, caption, MB_OK);
    return complaint != nullptr;
}

void utility_page::add() {
    if (refuse_empty_fields(L"경로를 입력하세요"))
        return;
    const utility_entry entry{text(IDC_NAME).substr(0, field_room), text(IDC_TARGET).substr(0, field_room)};
    // Case does not matter: with "Search" in the list, "search" is refused.
    if (std::ranges::any_of(entries_,
                            [&](const utility_entry& each) { return equal_ignoring_case(each.name, entry.name); })) {
        MessageBoxW(owner_window(), L"이름이 중복되었습니다", caption, MB_OK);
        return;
    }
    entries_.push_back(entry);
    add_choice(IDC_ENTRIES, entry.name);
}

void utility_page::change() {
    const int row = selection(IDC_ENTRIES);
    // The row is tested first, so without a selection nothing happens and no message appears.
    if (row < 0 || row >= std::ssize(entries_) || refuse_empty_fields(L"경로을 입력하세요"))
        return;
    entries_[row] = {text(IDC_NAME).substr(0, field_room), text(IDC_TARGET).substr(0, field_room)};
    show_entries();
    // The box has been filled anew, so the row is selected again.
    select(IDC_ENTRIES, row);
}

void utility_page::remove() {
    const int row = selection(IDC_ENTRIES);
    if (row < 0 || row >= std::ssize(entries_))
        return;
    entries_.erase(entries_.begin() + row);
    remove_choice(IDC_ENTRIES, row);
}

void utility_page::on_apply() {
    store_entries(entries_);
    utility_entries() = entries_;
}

void utility_page::on_reset() {
    entries_ = builtin_entries();
    show_entries();
    // A reset takes effect at once, in the settings and the menu too.
    on_apply();
}
