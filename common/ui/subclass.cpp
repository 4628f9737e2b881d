#include "common/ui/subclass.h"

#include <mutex>
#include <unordered_map>

namespace {

// The object attached to each window. The procedure looks it up for every message, and a window property would be a
// round trip to Wine's server each time. Windows of several threads may be attached; the lock is held only for a
// look-up or a change, never while a message is handled. Never destroyed, as objects of static duration may let go of
// their windows after it would be.
class attached_objects {
public:
    void set(HWND window, subclass* object) {
        const std::lock_guard lock(mutex_);
        objects_[window] = object;
    }

    void drop(HWND window, const subclass* object) {
        const std::lock_guard lock(mutex_);
        if (const auto found = objects_.find(window); found != objects_.end() && found->second == object)
            objects_.erase(found);
    }

    subclass* find(HWND window) const {
        const std::lock_guard lock(mutex_);
        const auto found = objects_.find(window);
        return found == objects_.end() ? nullptr : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<HWND, subclass*> objects_;
};

attached_objects& attached() {
    static attached_objects& objects = *new attached_objects;
    return objects;
}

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
    attached().set(window, this);
    old_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wndproc)));
    on_subclass();
}

void subclass::deinit() {
    if (!subclassed)
        return;
    subclassed = false;
    attached().drop(hwnd, this);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_proc));
}

subclass* subclass::from_window(HWND window) {
    return attached().find(window);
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
