/*
 * Loads, stores and edits the views of the album list. Loading and saving go through the same
 * tables of keys, so that what one writes the other finds again. The editor works on a copy: while
 * it is open the rows of its list control hold the views, and closing it gathers them, stores them
 * and ends the dialog. edit_album_views returns that gathered copy and leaves the caller's own
 * views as they were, so a caller has to take the result to see the changes.
 */
#include "library/windows/album_views.h"

#include <windows.h>

#include <commctrl.h>

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/skin/skin.h"
#include "common/ui/window.h"
#include "library/windows/resource.h"

namespace {

constexpr const wchar_t* section_name = L"album_list";
constexpr int most_views = 100;
constexpr const wchar_t* message_caption = L"Vu Mo Player";

// The parts of a format are the levels from the top down: the first view goes from artist through
// genre and album to the title, or to the file name where there is no title. The last view has
// five levels, the others four.
const album_view built_in_views[] = {
    {L"아티스트", L"%artist%|%genre%|%album%|$if(%title%,%title%,fname(%file%))"},
    {L"앨범", L"%album%|%artist%|%genre%|$if(%title%,%title%,fname(%file%))"},
    {L"장르", L"%genre%|%artist%|%album%|$if(%title%,%title%,fname(%file%))"},
    {L"연도", L"%date%|%artist%|%genre%|%album%|$if(%title%,%title%,fname(%file%))"},
};

constexpr setting_row<album_views> view_rows[] = {setting_row<album_views>::at<&album_views::sorted>(L"sort", true)};

// The %d stands for the number of the view, so a name and its format belong together by number
// alone. Changing either key would lose the views already stored.
constexpr list_field<album_view> view_fields[] = {{L"view_name%d", &album_view::name},
                                                  {L"view_value%d", &album_view::format}};

class view_editor : public framed_dialog {
public:
    explicit view_editor(album_views views) : framed_dialog(IDD_VIEW_EDITOR), views_(std::move(views)) {}

    album_views result() const { return views_; }

private:
    list_ctrl& rows() const { return list(IDC_VIEW_ROWS); }

    void on_create() override {
        list_ctrl& rows = attach_list(IDC_VIEW_ROWS);
        SendMessageW(rows.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        const int width = client_rect_of(rows.hwnd).right;
        rows.insert_column(0, L"View Name", LVCFMT_LEFT, width / 4);
        rows.insert_column(1, L"View Value", LVCFMT_LEFT, width * 3 / 4);
        for (const album_view& view : views_.list)
            add_row(view);
        set_checked(IDC_VIEW_SORT, views_.sorted);
    }

    void add_row(const album_view& view) {
        const int row = rows().insert_item(rows().get_item_count(), view.name.c_str());
        rows().set_item_text(row, 1, view.format.c_str());
    }

    // Between opening and closing the rows are the only up-to-date state; views_ still holds what
    // the editor was opened with.
    album_view row_at(int row) const { return {rows().get_item_text(row, 0), rows().get_item_text(row, 1)}; }
    int selected_row() const { return rows().get_next_item(-1, LVNI_SELECTED); }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom == IDC_VIEW_ROWS && notification.code == LVN_ITEMCHANGED) {
            // The selection is asked of the list rather than taken from the notification, so the
            // row losing the selection and the row gaining it both lead to the present state. With
            // nothing selected both boxes are emptied.
            const int row = selected_row();
            const album_view view = row >= 0 ? row_at(row) : album_view{};
            set_text(IDC_VIEW_NAME, view.name);
            set_text(IDC_VIEW_VALUE, view.format);
        }
        return 0;
    }

    void on_command(int id, int) override {
        switch (id) {
        case IDC_VIEW_ADD:
            return add_view();
        case IDC_VIEW_CHANGE:
            return change_view();
        case IDC_VIEW_DELETE:
            return delete_view();
        case IDOK:
            return on_cancel();
        }
    }

    // Escape does nothing here; the frame's close button, whose command is drawn, and the system's close apply.
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL && lparam != skin::drawn_control)
            return TRUE;
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

    // Closing the editor keeps what it shows.
    void on_cancel() override {
        views_.sorted = checked(IDC_VIEW_SORT);
        views_.list.clear();
        for (int row = 0; row < rows().get_item_count(); ++row)
            views_.list.push_back(row_at(row));
        // The rows must be gathered before this and the dialog closed after it: closing destroys
        // the controls that row_at reads.
        save_album_views(views_);
        close(IDOK);
    }

    void refuse(const std::wstring& reason) const { MessageBoxW(hwnd, reason.c_str(), message_caption, MB_OK); }

    // Empty when a field is missing, which has been said.
    std::optional<album_view> typed_view() const {
        album_view view{text(IDC_VIEW_NAME), text(IDC_VIEW_VALUE)};
        if (view.name.empty())
            refuse(L"이름을 입력하세요");
        else if (view.format.empty())
            refuse(L"값을 입력하세요");
        else
            return view;
        return std::nullopt;
    }

    void add_view() {
        const auto view = typed_view();
        if (!view)
            return;
        // A new view needs both a name and a format that no row has yet, so "rock" is refused
        // beside "Rock". The second message names the view that already has the format.
        for (int row = 0; row < rows().get_item_count(); ++row) {
            const album_view other = row_at(row);
            if (equal_ignoring_case(other.name, view->name))
                return refuse(L"이름이 중복되었습니다");
            if (equal_ignoring_case(other.format, view->format))
                return refuse(format_wide(L"%s의 값과 중복됩니다", other.name));
        }
        add_row(*view);
    }

    // Two views of one name could not be told apart in the view box.
    void change_view() {
        const int selected = selected_row();
        if (selected < 0)
            return;
        const auto view = typed_view();
        if (!view)
            return;
        // The selected row is left out of the comparison, so a view can keep its name while its
        // format changes, or go from "jazz" to "Jazz". Unlike in add_view, formats are not
        // compared.
        for (int row = 0; row < rows().get_item_count(); ++row)
            if (row != selected && equal_ignoring_case(row_at(row).name, view->name))
                return refuse(L"이름이 중복되었습니다");
        // Both values come from the copy typed_view made, so it does not matter if a notification
        // after the first write refills the boxes from the half-changed row.
        rows().set_item_text(selected, 0, view->name.c_str());
        rows().set_item_text(selected, 1, view->format.c_str());
    }

    void delete_view() {
        const int selected = selected_row();
        if (selected < 0)
            return;
        rows().delete_item(selected);
        if (const int count = rows().get_item_count(); count > 0)
            rows().set_item_state(std::min(selected, count - 1), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
    }

    album_views views_;
};

} // namespace

album_views load_album_views() {
    const config_section settings(section_name);
    album_views views;
    load_settings(settings, view_rows, views);
    for (album_view& view : read_list(settings, view_fields, 0, most_views)) {
        // A name stored twice stands for the later format.
        for (album_view& earlier : views.list)
            if (earlier.name == view.name)
                earlier.format = view.format;
        views.list.push_back(std::move(view));
    }
    // This also holds after a user has deleted every view in the editor: the empty list is stored,
    // and the next load brings the built-in views back.
    if (views.list.empty())
        views.list.assign(std::begin(built_in_views), std::end(built_in_views));
    return views;
}

void save_album_views(const album_views& views) {
    const config_section settings(section_name);
    save_settings(settings, view_rows, views);
    write_list(settings, view_fields, 0, most_views, views.list);
}

album_views edit_album_views(HWND owner, const album_views& views) {
    view_editor editor(views);
    editor.run(owner);
    return editor.result();
}
