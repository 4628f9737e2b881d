/*
 * Dresses a system dialog in a drawn, resizable frame cut from one sheet of the skin library. The
 * constructor loads the sheet; attach then gives the dialog its font, subclasses it, builds the
 * skin and calls the caller's layout. From then on window_proc screens the commands and repeats
 * the layout whenever the skin reports a new size. Callers should check available first, since
 * attach copies the sheet.
 */
#include "common/ui/shell_dialog_frame.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/utility.h"
#include "common/ui/control_art.h"
#include "common/ui/messages.h"
#include "common/ui/window.h"

namespace {

std::unique_ptr<dib> load_sheet(DWORD id) {
    const std::wstring path = join_path(program_folder(), L"vumo_skin.dll");
    const unique_module library(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!library)
        return nullptr;
    // Declared after the library, so that it ends before the library is released.
    const resource_scope resources(library.get());
    return skin::load_png_resource(L"PNG", id);
}

BOOL CALLBACK set_font(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

} // namespace

// The design is kept by reference and must outlive the frame.
shell_dialog_frame::shell_dialog_frame(const shell_dialog_design& design)
    : design_(design), sheet_(load_sheet(design.sheet_id)) {}

shell_dialog_frame::~shell_dialog_frame() {
    // The base's destructor could no longer reach this class's override, so it is called here.
    deinit();
}

void shell_dialog_frame::attach(HWND dialog, SIZE size, std::function<void(SIZE)> lay_out) {
    // Stored before the window is taken over, because window_proc calls it on msg_skin_resized.
    lay_out_ = std::move(lay_out);
    // WM_SETFONT does not hand over ownership, so the font is held as a member while the children
    // use it.
    font_.reset(CreateFontIndirectW(utility::get_default_logfont()));
    EnumChildWindows(dialog, set_font, reinterpret_cast<LPARAM>(font_.get()));
    init(dialog);
    skin_ = std::make_unique<skin>(true);
    skin_->subclass(dialog);
    add_pieces_and_buttons();
    skin_->refresh_resize_skin({0, 0, size.cx, size.cy}, true);
    keep_on_screen(dialog);
    lay_out_({picture().get_width(), picture().get_height()});
}

void shell_dialog_frame::add_pieces_and_buttons() {
    const RECT whole{0, 0, design_.size.cx, design_.size.cy};
    // The skin gets a copy; the sheet itself stays, and with it the answer of available.
    const _region* region = skin_->add_region({}, whole, std::make_unique<dib>(sheet_->copy()));
    for (int code = 0; const auto& [source, grip] : design_.pieces) {
        // A piece's code is its index in the design, so the order there matters. The skin is given
        // pointers into pieces_, which must therefore stay in place while it lives.
        pieces_[code] = {.code = static_cast<piece_code>(code), .source = source, .grip = grip};
        skin_->add_resize_region(&pieces_[code++]);
    }
    skin_->create_resize_skin(colour_key, whole);
    skin_->add_control(region, make_skin_button(IDCANCEL, L"닫기", design_.close));
    skin_->add_control(region, make_skin_button(IDOK, L"확인", design_.ok));
    skin_->add_control(region, make_skin_button(IDCANCEL, L"취소", design_.cancel));
    skin_->delete_backup_image();
}

void shell_dialog_frame::write(const std::wstring& text, const RECT& box, bool bold) {
    // Draws into the picture itself, so the text is lost when a resize makes a fresh one; the
    // layout callback has to write it again.
    draw_styled_text(skin_->get_dc(), text.c_str(), box, {.colour = white_color, .bold = bold},
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    InvalidateRect(hwnd, &box, FALSE);
}

void shell_dialog_frame::enable_ok(bool enabled) {
    if (skin_)
        skin_->set_enable(IDOK, enabled);
}

LRESULT shell_dialog_frame::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        const LRESULT result = pass_on(message, wparam, lparam);
        // The child windows still exist while their parent handles WM_DESTROY, so the statics can
        // be reached even after the dialog's own cleanup.
        let_statics_free_their_fonts(hwnd);
        return result;
    }
    // With no screen set, every command passes.
    if (message == WM_COMMAND && screen_ && !screen_(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)))
        return 0;
    if (message != msg_skin_resized)
        return pass_on(message, wparam, lparam);
    lay_out_({picture().get_width(), picture().get_height()});
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 0;
}

// The skin took the window over last, so it lets go first.
void shell_dialog_frame::deinit() {
    skin_.reset();
    subclass::deinit();
}
