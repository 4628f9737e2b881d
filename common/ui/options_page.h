#pragma once

#include <optional>
#include <string>

#include "common/core/settings_table.h"
#include "common/ui/form.h"
#include "contracts/config_page.h"

// The base of every options page. A page is its template and a few handlers; see form.h for the helpers they use.
// What a page shows are values with their defaults, each kept by one row of a settings table (settings_table.h),
// which also names the control that shows it:
//
//     struct buffer_settings {
//         int ms = 500;
//     };
//
//     constexpr setting_row<buffer_settings> buffer_rows[] = {
//         setting_row<buffer_settings>::at<&buffer_settings::ms>(L"buffer", settings_rows::as_before)
//             .on_slider(IDD_BUFFER, IDC_BUFFER, 100, 5000, L"%d 밀리초"),
//     };
//
//     class buffer_page : public options_page {
//     public:
//         buffer_page() : options_page(IDD_BUFFER, L"WaveOut", L"Output") {}
//
//     private:
//         void on_create() override {
//             attach_controls(buffer_rows);
//             buffer_settings stored;
//             load_settings(own_config_section(), buffer_rows, stored);
//             show_settings(buffer_rows, stored);
//         }
//         void on_apply() override {
//             buffer_settings shown;
//             read_settings(buffer_rows, shown);
//             save_settings(own_config_section(), buffer_rows, shown);
//         }
//         void on_reset() override {
//             show_defaults(buffer_rows);
//             on_apply();
//         }
//     };
//
// The template has `STYLE DS_SETFONT | DS_CONTROL | WS_CHILD` and `FONT 9, "굴림"`. The options dialog has room for
// 410 x 325 pixels, which is 233 x 185 dialog units at the most.
class VUMO_API options_page : public static_component<config_page>, public form {
public:
    // `parent_name` is null for a top-level page. The template is taken from the library that constructs the page.
    options_page(unsigned template_id, const wchar_t* name, const wchar_t* parent_name = nullptr,
                 HINSTANCE library = this_library());

    // A page has one window at a time: an earlier one is destroyed.
    HWND create(HWND parent, COLORREF back_colour, int back_flag, COLORREF text_colour, int text_flag) override;
    const wchar_t* get_name() override { return name_.c_str(); }
    const wchar_t* get_parent_name() override;
    const wchar_t* get_module_path() override;
    void apply() final;
    void reset() final;

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    // Called only while the page has a window.
    virtual void on_apply() {}
    virtual void on_reset() {}

    // The rows of a settings table that name a control of this page's template (settings_table.h); the others are
    // passed over. `attach_controls` makes their sliders, in `on_create` before anything is shown; `show_settings`
    // shows the values, `read_settings` takes what the controls show into them, and `show_defaults` shows each row's
    // default.
    template <class Rows>
    void attach_controls(const Rows& rows) {
        for (const auto& row : rows)
            if (shows(row.shown))
                attach_control(row.shown);
    }
    template <class Rows, class Values>
    void show_settings(const Rows& rows, const Values& values) {
        for (const auto& row : rows) {
            if (!shows(row.shown))
                continue;
            if (!row.is_text()) {
                show_control(row.shown, row.shown_value(values));
            } else if (!show_text(row.shown, row.shown_text(values)) && row.shown.or_default) {
                Values defaults{};
                row.take_default(defaults);
                show_text(row.shown, row.shown_text(defaults));
            }
        }
    }
    template <class Rows, class Values>
    void read_settings(const Rows& rows, Values& values) const {
        for (const auto& row : rows) {
            if (!shows(row.shown))
                continue;
            if (!row.is_text()) {
                if (const std::optional<int> value = control_value(row.shown))
                    row.take_shown_value(values, *value);
            } else if (std::optional<std::wstring> text = control_text(row.shown)) {
                row.take_shown_text(values, std::move(*text));
            }
        }
    }
    template <class Rows>
    void show_defaults(const Rows& rows) {
        typename std::remove_cvref_t<decltype(*std::begin(rows))>::values_type defaults{};
        for (const auto& row : rows)
            if (shows(row.shown))
                row.take_default(defaults);
        show_settings(rows, defaults);
    }

    // The window that shows the page, and so the owner for its message boxes and dialogs.
    HWND owner_window() const { return GetAncestor(hwnd, GA_ROOT); }

private:
    using form::create;

    bool shows(const shown_control& control) const { return control.page == static_cast<int>(template_id_); }
    void attach_control(const shown_control& control);
    void show_control(const shown_control& control, int value);
    // False where a list has no choice of that text.
    bool show_text(const shown_control& control, const std::wstring& text);
    // Empty for a list without a choice.
    std::optional<int> control_value(const shown_control& control) const;
    std::optional<std::wstring> control_text(const shown_control& control) const;

    unsigned template_id_;
    HINSTANCE library_;
    std::wstring name_, parent_name_, library_path_;
};
