/*
 * Shows a modal box with three tabs over one page area, where the version and the credits are
 * painted on the skin's canvas and the history stands in an edit control. set_up() builds the skin
 * and keeps a copy of the empty page, which has to exist before on_create() opens the first tab.
 * After that each tab button goes through on_command() to show_page(), which puts the empty page
 * back before it draws.
 */
#include "ui/dialogs/about_dialog.h"

#include "common/core/file_version_info.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/ui/form.h"
#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_sheets.h"
#include "ui/app_settings.h"
#include "ui/dialogs/info_texts.h"
#include "ui/dialogs/resource.h"
#include "ui/options/version_check.h"
#include "ui/skin_sheet_loader.h"

namespace {

constexpr RECT caption_rect{20, 9, 360, 25};

struct tab {
    unsigned id;
    const wchar_t* tooltip;
    skin_sprite sprite;
};

// build_skin() makes a button of each entry and show_page() sets its check. on_command() and
// show_page() also name the ids themselves, so a new tab needs a change there too.
constexpr tab tabs[] = {
    {IDC_VERSION_TAB, L"프로그램 정보", about_sheet::version_tab},
    {IDC_HISTORY_TAB, L"히스토리", about_sheet::history_tab},
    {IDC_CREDITS_TAB, L"개발자 정보", about_sheet::credits_tab},
};

constexpr const wchar_t* credits = L"\n     VuMo Player는 다음 라이브러리를 사용합니다.\n\n"
                                   L"     FFmpeg, mpg123, LAME, FAAD2, liba52, libmpcdec,\n"
                                   L"     libogg, libvorbis, libsamplerate, id3lib, libxml2,\n"
                                   L"     libiconv, libpng, zlib, libzip, UnRAR\n\n"
                                   L"     각 라이브러리의 사용 허가서는 licences 폴더에 있습니다.";

std::wstring version_text() {
    file_version_info resource;
    // Without a version resource the text is empty, and the version tab shows a blank page.
    if (!resource.create(program_file().c_str()))
        return {};
    // The same text fills both the homepage and the help line, so an unset address puts the note
    // in parentheses in both.
    std::wstring site = home_page();
    if (site.empty())
        site = L"(설정되어 있지 않습니다)";
    return format_wide(L"\n     Product : %s\n\n     Company : %s\n\n     Version : %s %s\n\n"
                       L"     Homepage : %s\n\n     Help : %s",
                       resource.get_product_name(), resource.get_company_name(), version_in(resource).number_text(),
                       resource.get_private_build(), site, site);
}

// In the system's code page, unless a byte order mark says UTF-8.
std::wstring history_text() {
    // A history file that cannot be read gives an empty text rather than an error. The byte order
    // mark is cut off before the conversion, or it would become a character of the text;
    // with_crlf() is needed because an edit control breaks lines only at CR LF.
    const std::string bytes = read_file(join_path(program_folder(), L"history.txt")).value_or("");
    return with_crlf(bytes.starts_with(utf8_bom) ? from_utf8(bytes.substr(utf8_bom.size())) : from_ansi(bytes));
}

class about_dialog : public form {
public:
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        // The history takes the page's colour, as the dialog itself does.
        if (message == WM_CTLCOLORSTATIC)
            lparam = reinterpret_cast<LPARAM>(hwnd);
        return form::dialog_proc(message, wparam, lparam);
    }

private:
    void set_up() override {
        build_skin();
        // Copied while the page is still empty: show_page() draws its texts on the same canvas and
        // needs this copy to wipe them. The copy's top left pixel gives the dialog's back colour,
        // so that the history's background matches the page around it.
        blank_page_ = skin_.get_canvas().copy(about_sheet::page);
        back_color = blank_page_.get_pixel(0, 0);
        text_color = RGB(0, 0, 0);
        form::set_up();
    }

    void on_create() override {
        place_window(item(IDC_HISTORY), about_sheet::page);
        set_text(IDC_HISTORY, history_text());
        show_page(IDC_VERSION_TAB);
    }

    void on_destroy() override { skin_.unsubclass(); }

    // The close button, Enter and Escape all end the dialog with the same result, which
    // show_about_dialog() ignores. Tabbing into an edit control of a dialog selects its whole
    // text; a start of -1 in EM_SETSEL takes that selection away again.
    void on_command(int id, int code) override {
        if (id == IDC_ABOUT_CLOSE || id == IDOK || id == IDCANCEL)
            EndDialog(hwnd, IDOK);
        else if (id == IDC_VERSION_TAB || id == IDC_HISTORY_TAB || id == IDC_CREDITS_TAB)
            show_page(id);
        else if (id == IDC_HISTORY && code == EN_SETFOCUS)
            SendMessageW(item(IDC_HISTORY), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    }

    void build_skin() {
        skin_.subclass(hwnd);
        const _region* sheet = skin_.add_region({}, about_sheet::design, load_skin_sheet(skin_sheet::about));
        skin_.create_skin(colour_key, about_sheet::design);
        skin_.add_control(sheet, make_skin_button(IDC_ABOUT_CLOSE, L"닫기", about_sheet::close));
        for (const tab& each : tabs)
            skin_.add_control(sheet, make_skin_button(each.id, each.tooltip, each.sprite));
        skin_.delete_backup_image();
        draw_styled_text(skin_.get_dc(), L"About Us", caption_rect, {.bold = true},
                         DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }

    // The empty page goes onto the canvas first, or the new text would be painted over that of the
    // tab before. For the history nothing is drawn, as the edit control is shown there instead.
    void show_page(unsigned chosen) {
        for (const tab& each : tabs)
            skin_.set_check(each.id, each.id == chosen);
        blank_page_.draw(skin_.get_dc(), about_sheet::page.left, about_sheet::page.top);
        if (chosen != IDC_HISTORY_TAB)
            draw_styled_text(skin_.get_dc(), chosen == IDC_VERSION_TAB ? version_text().c_str() : credits,
                             about_sheet::page, {}, DT_EXPANDTABS | DT_NOPREFIX | DT_END_ELLIPSIS);
        show(IDC_HISTORY, chosen == IDC_HISTORY_TAB);
        // When the history is hidden the focus moves to the dialog, so that no invisible control
        // keeps the keyboard.
        SetFocus(chosen == IDC_HISTORY_TAB ? item(IDC_HISTORY) : hwnd);
        InvalidateRect(hwnd, &about_sheet::page, FALSE);
    }

    skin skin_{false};
    dib blank_page_;
};

} // namespace

void show_about_dialog(HWND owner) {
    // Declared before the dialog so that it outlasts it: the dialog is a temporary that is gone at
    // the end of the next statement, after modal() has returned.
    const resource_scope templates;
    about_dialog().modal(IDD_ABOUT, owner);
}
