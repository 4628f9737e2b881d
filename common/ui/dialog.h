#pragma once

#include <windows.h>

#include "common/export.h"

// A Win32 dialog made from a template, whose messages reach `dialog_proc`. While its window lives, the dialog is listed
// in `core::get_dlglist`. The object may delete itself on WM_NCDESTROY. User-interface thread only.
//
// Options pages derive from `options_page` and dialogs with the skin's frame from `framed_dialog`.
class VUMO_API dialog {
public:
    dialog() = default;
    dialog(const dialog&) = delete;
    dialog& operator=(const dialog&) = delete;

    // Destroys a window that is still there; `dialog_proc` hears nothing of that.
    virtual ~dialog();

    // Both first dispatch the thread's waiting messages, and take the template from `core::get_instance`.
    virtual bool create(unsigned template_id, HWND parent);
    virtual int modal(unsigned template_id, HWND parent);

    // Offered every message of the host's loop; true consumes it.
    virtual bool pretranslate_message(MSG* message);

    virtual LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) = 0;

    // Set from WM_INITDIALOG up to and including WM_NCDESTROY, otherwise null.
    HWND hwnd = nullptr;

protected:
    // Like `create`, but from the given module and without running other messages first.
    bool create_window(HINSTANCE module, unsigned template_id, HWND parent);

    // For `return answer(value)` from `dialog_proc`, with messages whose result travels in DWLP_MSGRESULT.
    LRESULT answer(LRESULT value) const;

    static INT_PTR CALLBACK dlgproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};
