// The values in a form's standard controls.
#include "common/ui/form.h"

#include "common/core/text.h"
#include "common/ui/window.h"

#include <algorithm>
#include <charconv>

namespace {

// Combo boxes and list boxes understand the same requests under different numbers.
struct box_request {
    UINT to_combo_box, to_list_box;
};

constexpr box_request add_string{CB_ADDSTRING, LB_ADDSTRING};
constexpr box_request insert_string{CB_INSERTSTRING, LB_INSERTSTRING};
constexpr box_request delete_string{CB_DELETESTRING, LB_DELETESTRING};
constexpr box_request reset_content{CB_RESETCONTENT, LB_RESETCONTENT};
constexpr box_request get_count{CB_GETCOUNT, LB_GETCOUNT};
constexpr box_request get_text_length{CB_GETLBTEXTLEN, LB_GETTEXTLEN};
constexpr box_request get_text{CB_GETLBTEXT, LB_GETTEXT};
constexpr box_request get_selection{CB_GETCURSEL, LB_GETCURSEL};
constexpr box_request set_selection{CB_SETCURSEL, LB_SETCURSEL};

// Sends one request to either kind of box. A missing control gives -1, the same value as CB_ERR
// and LB_ERR, so callers see one kind of failure. Any window that is not a "ListBox" is addressed
// as a combo box.
int ask(HWND box, box_request request, int index = 0, const wchar_t* text = nullptr) {
    if (!box)
        return -1;
    const UINT message = has_window_class(box, L"ListBox") ? request.to_list_box : request.to_combo_box;
    return static_cast<int>(SendMessageW(box, message, index, reinterpret_cast<LPARAM>(text)));
}

} // namespace

void form::enable(int id, bool enabled) {
    // A disabled control would keep the focus, and the keyboard would go dead.
    if (!enabled && GetFocus() == item(id))
        SetFocus(GetNextDlgTabItem(hwnd, item(id), FALSE));
    // Disabling comes last, after the focus has moved on to the next tab stop.
    EnableWindow(item(id), enabled);
}

void form::enable(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        enable(id, enabled);
}

void form::show(int id, bool shown) {
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(item(id), shown ? SW_SHOWNA : SW_HIDE);
}

std::wstring form::text(int id) const {
    return window_text(item(id));
}

void form::set_text(int id, const std::wstring& text) {
    SetDlgItemTextW(hwnd, id, text.c_str());
}

std::optional<int> form::number(int id) const {
    return parse_int(text(id));
}

void form::set_number(int id, int value) {
    set_text(id, std::to_wstring(value));
}

// The text must be used up entirely: with a range of 1 to 100, " 25 " gives 25, while "25x" stops
// before the x and is refused, as are "" and "101". A leading minus is read, a leading plus is
// not.
std::optional<int> form::number_in(const number_field& field) const {
    const std::wstring typed = text(field.id);
    // `whole` is a view into `typed`, which must therefore stay alive beside it.
    const std::wstring_view whole = trimmed(typed);
    const std::string digits(whole.begin(), whole.end());
    // Narrowing to char keeps only the low byte, so U+0135 would turn into 0x35, the digit 5. The
    // check therefore looks at the wide characters.
    const bool narrow = std::ranges::all_of(whole, [](wchar_t c) { return c < 0x80; });
    int value = 0;
    // A number too large for an int is refused here, where reading it alone would bring it to the largest one.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (narrow && !digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
        value >= field.least && value <= field.most)
        return value;
    return std::nullopt;
}

std::optional<int> form::checked_number(const number_field& field, const wchar_t* caption) const {
    if (const std::optional<int> value = number_in(field))
        return value;
    // The form may be a page inside another window, so the message box is owned by the top-level
    // one.
    MessageBoxW(GetAncestor(hwnd, GA_ROOT), field.refusal, caption, MB_OK);
    SetFocus(item(field.id));
    // Selects the whole text, so that typing replaces the refused entry.
    SendMessageW(item(field.id), EM_SETSEL, 0, -1);
    return std::nullopt;
}

bool form::checked(int id) const {
    // The indeterminate state of a three-state box counts as not checked.
    return IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
}

void form::set_checked(int id, bool checked) {
    CheckDlgButton(hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void form::set_choices(int id, std::span<const wchar_t* const> texts, int selected) {
    set_choices(id, std::vector<std::wstring>(texts.begin(), texts.end()), selected);
}

void form::set_choices(int id, std::initializer_list<const wchar_t*> texts, int selected) {
    // The span makes this call the overload above, which copies the texts for the vector version.
    set_choices(id, std::span(texts), selected);
}

// Replaces the old choices. In a box with a sort style `selected` counts in sorted order: for "b",
// "a" and 0 it selects "a".
void form::set_choices(int id, const std::vector<std::wstring>& texts, int selected) {
    clear_choices(id);
    for (const std::wstring& choice : texts)
        add_choice(id, choice);
    select(id, selected);
}

// Unlike `add_choice`, this does not sort, and an index of -1 appends. Returns the index of the
// new choice, or a negative value on failure.
int form::insert_choice(int id, int index, const std::wstring& text) {
    return ask(item(id), insert_string, index, text.c_str());
}

int form::add_choice(int id, const std::wstring& text) {
    return ask(item(id), add_string, 0, text.c_str());
}

// Later choices move down by one, so several are best removed from the last to the first.
void form::remove_choice(int id, int index) {
    ask(item(id), delete_string, index);
}

void form::clear_choices(int id) {
    ask(item(id), reset_content);
}

int form::choice_count(int id) const {
    return ask(item(id), get_count);
}

std::wstring form::choice_text(int id, int index) const {
    const int length = ask(item(id), get_text_length, index);
    // Covers an empty text as well as the -1 for a bad index or a missing control.
    if (length <= 0)
        return {};
    // The length leaves out the terminating null, which the box writes into the string's own
    // terminator.
    std::wstring choice(length, L'\0');
    ask(item(id), get_text, index, choice.data());
    // The reported length may exceed the real one, so the copy ends at the first null.
    return choice.c_str();
}

std::vector<std::wstring> form::choices(int id) const {
    std::vector<std::wstring> texts;
    // A missing control counts -1 choices, so the loop does not run and the result is empty.
    for (int index = 0; index < choice_count(id); ++index)
        texts.push_back(choice_text(id, index));
    return texts;
}

int form::selection(int id) const {
    return ask(item(id), get_selection);
}

void form::select(int id, int index) {
    // The system sends no selection notification for this, so `on_command` is not called.
    ask(item(id), set_selection, index);
}

// The first match wins when several choices differ only in case.
bool form::select_text(int id, std::wstring_view text) {
    for (int index = 0, count = choice_count(id); index < count; ++index) {
        if (equal_ignoring_case(choice_text(id, index), text)) {
            select(id, index);
            return true;
        }
    }
    return false;
}
