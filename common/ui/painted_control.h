#pragma once

#include <optional>
#include <string>

#include "common/ui/control_tooltip.h"
#include "common/ui/subclass.h"

// A control that draws its whole client area, off-screen and then in one copy. It takes the mouse even when the window
// underneath is a plain static, and may have a tooltip.
class VUMO_API painted_control : public subclass {
public:
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;

    // Does nothing while no window is attached.
    void set_tooltip_text(const wchar_t* text);
    const std::wstring& get_tooltip_text() const { return tooltip_.text(); }

protected:
    virtual void paint(HDC dc, const RECT& client) = 0;

    // The answer to WM_GETDLGCODE of a control that wants every key but those that leave it or close its dialog.
    static LRESULT dialog_code(LPARAM lparam);

    // Whether the control has the keyboard, as WM_SETFOCUS and WM_KILLFOCUS last said: a paint need not ask the
    // system, which under Wine is a request to its server.
    bool has_focus() const;

private:
    void paint_buffered(HDC dc);

    control_tooltip tooltip_;
    // Empty until the first message about the focus, or the first question after attaching.
    mutable std::optional<bool> focused_;
};
