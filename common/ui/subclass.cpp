#include "common/ui/subclass.h"

namespace {

constexpr wchar_t object_property[] = L"PTR_OBJECT";

} // namespace

subclass::~subclass() {
    subclass::deinit();
}

void subclass::init(HWND window) {
    if (subclassed || !IsWindow(window))
        return;
    if (subclass* holder = from_window(window))
        holder->deinit();
    subclassed = true;
    hwnd = window;
    SetPropW(window, object_property, this);
    old_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wndproc)));
    on_subclass();
}

void subclass::deinit() {
    if (!subclassed)
        return;
    subclassed = false;
    RemovePropW(hwnd, object_property);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_proc));
}

subclass* subclass::from_window(HWND window) {
    return static_cast<subclass*>(GetPropW(window, object_property));
}

LRESULT subclass::notify_proc(UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT subclass::pass_on(UINT message, WPARAM wparam, LPARAM lparam) const {
    return CallWindowProcW(old_proc, hwnd, message, wparam, lparam);
}

void subclass::invalidate() const {
    if (subclassed)
        InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK subclass::wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    subclass* object = from_window(window);
    if (!object)
        return DefWindowProcW(window, message, wparam, lparam);
    const LRESULT result = object->window_proc(message, wparam, lparam);
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        // Looked up afresh, as the handler may have let go of the window or deleted the object.
        if (subclass* holder = from_window(window))
            holder->deinit();
    }
    return result;
}
