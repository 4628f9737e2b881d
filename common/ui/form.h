#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/handles.h"
#include "common/core/product.h"
#include "common/ui/dialog.h"
#include "common/ui/messages.h"

class bitmap_sliderx;
class list_ctrl;
class progress_ctrl;
class subclass;

extern "C" IMAGE_DOS_HEADER __ImageBase;

// The library that the calling code is linked into. Unlike `get_module_instance` it is known to static constructors.
inline HINSTANCE this_library() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// A dialog that gives the controls of its template the program's look, and turns its messages into calls. It is the
// base of `options_page` and `framed_dialog`. User-interface thread only.
//
// Before `on_create`, texts and group boxes become `staticx`, check boxes and radio buttons `toggle_button`, and push
// buttons `bitmap_button`. Sliders, progress bars and scroll bars stand in the template as empty statics, and are
// attached in `on_create`. A control of one's own may be attached to any child; it replaces the automatic one.
class VUMO_API form : public dialog {
public:
    using slider_label = std::function<std::wstring(int position)>;

    form();
    ~form() override;

    // Override it for further messages, and pass the rest on to the base.
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    HWND item(int id) const { return GetDlgItem(hwnd, id); }
    void enable(int id, bool enabled);
    void enable(std::initializer_list<int> ids, bool enabled);
    void show(int id, bool shown);

    std::wstring text(int id) const;
    void set_text(int id, const std::wstring& text);

    // Empty when the text starts with no number.
    std::optional<int> number(int id) const;
    void set_number(int id, int value);

    // A number that the user types, with what may be stored and what is said when the field holds anything else.
    struct number_field {
        int id;
        int least, most;
        const wchar_t* refusal;
    };
    // The field's number when its whole text, blanks aside, is a whole number from `least` to `most`.
    std::optional<int> number_in(const number_field& field) const;
    // The same, but a field that holds anything else is refused: the form says so in a message box, puts the
    // keyboard in the field and returns empty, so that what is kept is always what the field shows.
    std::optional<int> checked_number(const number_field& field, const wchar_t* caption = product_name) const;

    // For radio buttons too, each of which is set by itself.
    bool checked(int id) const;
    void set_checked(int id, bool checked);

    // The choices of a combo box or a list box. Indexes start at 0, and -1 is no choice.
    void set_choices(int id, std::span<const wchar_t* const> texts, int selected = -1);
    void set_choices(int id, std::initializer_list<const wchar_t*> texts, int selected = -1);
    void set_choices(int id, const std::vector<std::wstring>& texts, int selected = -1);
    int insert_choice(int id, int index, const std::wstring& text);
    int add_choice(int id, const std::wstring& text);
    void remove_choice(int id, int index);
    void clear_choices(int id);
    int choice_count(int id) const;
    std::wstring choice_text(int id, int index) const;
    std::vector<std::wstring> choices(int id) const;
    int selection(int id) const;
    std::wstring selected_text(int id) const { return choice_text(id, selection(id)); }
    void select(int id, int index);

    // Ignores case. False, with the selection unchanged, when no choice has that text.
    bool select_text(int id, std::wstring_view text);

    // The slider's tooltip follows its position: as a format such as L"%d 밀리초", or as a function.
    bitmap_sliderx& attach_slider(int id, int min, int max, const wchar_t* label_format);
    bitmap_sliderx& attach_slider(int id, int min, int max, slider_label label = {});
    int slider_pos(int id) const;
    void set_slider_pos(int id, int position);

    // The bars, if any, are placed along the list's right and bottom edges: leave 9 dialog units free there.
    list_ctrl& attach_list(int id, int v_scroll_id = 0, int h_scroll_id = 0);

    // Runs from 0 to 100.
    progress_ctrl& attach_progress(int id);

    // The controls attached above, valid until the window is destroyed.
    bitmap_sliderx& slider(int id) const;
    list_ctrl& list(int id) const;
    progress_ctrl& progress(int id) const;

protected:
    virtual void on_create() {}
    virtual void on_destroy() {}

    // `code` is the notification, such as BN_CLICKED (0) or CBN_SELCHANGE.
    virtual void on_command(int /*id*/, int /*code*/) {}

    // While the user moves a slider, and once more on release.
    virtual void on_slider(int /*id*/, int /*position*/) {}

    // Returns the notification's result. `wparam` of WM_NOTIFY is `idFrom`.
    virtual LRESULT on_notify(const NMHDR& /*notification*/) { return 0; }

    virtual void on_timer(UINT_PTR /*id*/) {}

    // What comes before `on_create`.
    virtual void set_up();

    // Gives the look to a child made after the template's.
    void skin_child(HWND child);

    // To be set before the window is made, or in an override of `set_up`.
    COLORREF back_color = GetSysColor(COLOR_MENU);
    COLORREF text_color = GetSysColor(COLOR_WINDOWTEXT);

private:
    template <class Control>
    Control& add_control();
    LRESULT brush_for(HDC dc, HWND child) const;
    bool follow_list_bar(HWND bar);
    LRESULT route_notification(NMHDR& notification);
    void update_slider_label(int id);

    unique_brush back_brush_;
    std::vector<std::unique_ptr<subclass>> controls_;
    std::map<int, slider_label> slider_labels_;
};
