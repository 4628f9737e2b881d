#pragma once

#include <string>

#include "common/ui/form.h"
#include "contracts/component.h"

class skin;
class skin_provider;

// The base of ordinary dialogs, modal or modeless: a form inside the skin's dialog frame, with the template's caption
// as its title. Without a skin it keeps the system's frame. See form.h for the handlers and helpers.
//
// The template has `STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU` and `FONT 9, "굴림"`, with a margin of 7
// dialog units. Escape and the close button lead to `on_cancel`; Enter is the command of the DEFPUSHBUTTON, or IDOK.
class VUMO_API framed_dialog : public form {
public:
    // The template is taken from the library that constructs the dialog.
    explicit framed_dialog(unsigned template_id, HINSTANCE library = this_library());
    ~framed_dialog() override;

    // Modal. Returns what was given to `close`.
    int run(HWND owner);

    // Modeless. Shows the dialog; one that is open already stays as it is.
    bool open(HWND owner);

    // A modeless dialog is destroyed a little later, from the message loop. DestroyWindow ends it at once.
    void close(int result = IDCANCEL);

    void set_title(const std::wstring& title);

    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    virtual void on_cancel() { close(IDCANCEL); }

    // The window is gone. The object may delete itself here.
    virtual void on_closed() {}

    // The last chance to size the dialog: its children are skinned, but the frame is not there yet.
    virtual void lay_out() {}

    void set_up() override;

    // Like `open`, but leaves the dialog hidden.
    bool open_hidden(HWND owner);

    // These are read when the window is made.
    bool has_minimize_button = false;
    bool snaps_to_windows = false;
    // A modeless window that keeps no place of its own opens beside the player; `on_create` may still clear this.
    bool opens_beside_player = false;
    // A window with a sizing border keeps the system's frame.
    bool has_skin_frame = true;
    // The caption on the skin's frame, when it is not the window's title.
    const wchar_t* frame_caption = nullptr;

    // While the dialog is modeless, its keys run the actions of this scope.
    const GUID* key_scope = nullptr;

private:
    void add_frame();
    void remove_frame();

    unsigned template_id_;
    HINSTANCE library_;
    bool modal_ = false;
    component_ptr<skin_provider> provider_;
    skin* frame_ = nullptr;
};
