/*
 * Runs a form as a modal or modeless dialog inside a frame drawn by the skin provider, if there is
 * one. `run` and `open_hidden` record the mode, which `close` needs to end the window in the right
 * way. During creation `set_up` takes the skin's colours, skins the children, lets `lay_out` size
 * the dialog and only then adds the frame. The frame and provider are released at WM_DESTROY, and
 * `on_closed` follows at WM_NCDESTROY as the last use of the object.
 */
#include "common/ui/framed_dialog.h"

#include <utility>

#include "common/core/core.h"
#include "common/services/key_routing.h"
#include "common/ui/messages.h"
#include "common/ui/side_window_place.h"
#include "common/ui/window.h"
#include "contracts/skin_provider.h"
#include "contracts/window_snapper.h"

namespace {

constexpr int minimize_command = 503;

} // namespace

framed_dialog::framed_dialog(unsigned template_id, HINSTANCE library) : template_id_(template_id), library_(library) {}

framed_dialog::~framed_dialog() {
    remove_frame();
}

int framed_dialog::run(HWND owner) {
    const resource_scope resources(library_);
    modal_ = true;
    return modal(template_id_, owner);
}

bool framed_dialog::open(HWND owner) {
    // A window that exists already is not shown here, even if `open_hidden` left it hidden.
    if (hwnd)
        return true;
    if (!open_hidden(owner))
        return false;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return true;
}

bool framed_dialog::open_hidden(HWND owner) {
    modal_ = false;
    if (hwnd)
        return true;
    const bool made = create_window(library_, template_id_, owner);
    // `on_create` has run by now and may have cleared the flag or ended the window.
    if (made && hwnd && opens_beside_player)
        place_beside_player(hwnd);
    return made;
}

void framed_dialog::close(int result) {
    if (!hwnd)
        return;
    if (modal_)
        EndDialog(hwnd, result);
    else
        PostMessageW(hwnd, msg_destroy_dialog, 0, 0);
}

void framed_dialog::set_title(const std::wstring& title) {
    SetWindowTextW(hwnd, title.c_str());
    if (frame_)
        provider_->draw_caption(frame_, hwnd, title.c_str());
}

bool framed_dialog::pretranslate_message(MSG* message) {
    const HWND window = hwnd;
    if (!window || (message->hwnd != window && !IsChild(window, message->hwnd)))
        return false;

    // The action may close the dialog and so delete this object.
    if (key_scope)
        run_key_bindings(*message, {window, key_scope});
    // If the action destroyed the window, the message counts as handled, so that the loop does not
    // pass it on.
    return !IsWindow(window) || IsDialogMessageW(window, message);
}

LRESULT framed_dialog::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // Escape arrives as an IDCANCEL command, so both ways of closing meet in `on_cancel`, and
    // `on_command` does not get IDCANCEL.
    if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL)) {
        on_cancel();
    } else if (message == WM_COMMAND && LOWORD(wparam) == minimize_command && has_minimize_button) {
        ShowWindow(hwnd, SW_MINIMIZE);
    } else if (message == msg_destroy_dialog) {
        DestroyWindow(hwnd);
    } else if (message == WM_DESTROY) {
        form::dialog_proc(message, wparam, lparam);
        remove_frame();
    } else if (message == WM_NCDESTROY) {
        form::dialog_proc(message, wparam, lparam);
        on_closed();
        // Returns without touching a member, since `on_closed` may have deleted the object.
        return FALSE;
    } else {
        return form::dialog_proc(message, wparam, lparam);
    }
    return TRUE;
}

void framed_dialog::set_up() {
    provider_ = first_component<skin_provider>();
    if (provider_ && has_skin_frame) {
        // The colours must be set before `form::set_up`, which makes the brush and the labels from
        // them.
        back_color = provider_->get_back_colour();
        text_color = provider_->get_text_colour();
    }
    form::set_up();
    lay_out();
    if (provider_ && has_skin_frame)
        add_frame();
    if (const auto snapper = first_component<window_snapper>(); snapper && snaps_to_windows)
        snapper->register_window(hwnd);
}

void framed_dialog::add_frame() {
    const int caption_height = provider_->get_caption_height();
    RECT size = client_rect_of(hwnd);
    // The frame's caption takes room at the top of the client area: with a caption of 30, a client
    // height of 300 becomes 330 and a child at y 10 moves to 40. Without a frame the children stay
    // where they are.
    size.bottom += caption_height;
    const std::wstring caption = frame_caption ? frame_caption : window_text(hwnd);
    frame_ = provider_->create_dialog_skin(hwnd, size, caption.c_str(), has_minimize_button);
    if (!frame_)
        return;
    for (HWND child : child_windows(hwnd)) {
        RECT place = child_rect_of(child);
        OffsetRect(&place, 0, caption_height);
        place_window(child, place);
    }
}

// Runs at WM_DESTROY and again in the destructor; the second call finds nothing left to release.
// The frame goes first because the provider has to destroy it.
void framed_dialog::remove_frame() {
    if (frame_)
        provider_->destroy_dialog_skin(std::exchange(frame_, nullptr));
    provider_.reset();
}
