// Owners of Windows handles and COM objects: each gives back what it holds when it leaves its scope.
#pragma once

#include <windows.h>

#include <cstddef>
#include <utility>

// A move-only owner. Null and INVALID_HANDLE_VALUE both count as empty.
template <class Handle, class Closer>
class handle_owner {
public:
    handle_owner() = default;
    explicit handle_owner(Handle handle)
        : handle_(static_cast<void*>(handle) == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    handle_owner(handle_owner&& other) noexcept : handle_(other.release()) {}
    handle_owner& operator=(handle_owner&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~handle_owner() {
        if (handle_)
            Closer{}(handle_);
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Empties the owner and returns the address for a function's out-argument.
    Handle* put() {
        reset();
        return &handle_;
    }
    void reset(Handle handle = nullptr) {
        handle_owner previous(handle);
        std::swap(handle_, previous.handle_);
    }
    [[nodiscard]] Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

struct handle_closer {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct find_closer {
    void operator()(HANDLE search) const { FindClose(search); }
};
struct global_memory_closer {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
struct gdi_closer {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct resource_closer {
    void operator()(HDC context) const { DeleteDC(context); }
    void operator()(HKEY key) const { RegCloseKey(key); }
    void operator()(HMODULE module) const { FreeLibrary(module); }
    void operator()(HMENU menu) const { DestroyMenu(menu); }
    void operator()(HICON icon) const { DestroyIcon(icon); }
    void operator()(HWND window) const { DestroyWindow(window); }
};

using unique_handle = handle_owner<HANDLE, handle_closer>;
using unique_find = handle_owner<HANDLE, find_closer>;
using unique_global = handle_owner<HGLOBAL, global_memory_closer>;
using unique_bitmap = handle_owner<HBITMAP, gdi_closer>;
using unique_brush = handle_owner<HBRUSH, gdi_closer>;
using unique_font = handle_owner<HFONT, gdi_closer>;
using unique_pen = handle_owner<HPEN, gdi_closer>;
using unique_region = handle_owner<HRGN, gdi_closer>;
using unique_dc = handle_owner<HDC, resource_closer>; // from CreateCompatibleDC; see window_dc for GetDC
using unique_key = handle_owner<HKEY, resource_closer>;
using unique_module = handle_owner<HMODULE, resource_closer>;
using unique_menu = handle_owner<HMENU, resource_closer>;
using unique_icon = handle_owner<HICON, resource_closer>;
using unique_window = handle_owner<HWND, resource_closer>;

// The device context of a window's client area, or of the screen.
class window_dc {
public:
    explicit window_dc(HWND window = nullptr) : window_(window), context_(GetDC(window)) {}
    window_dc(const window_dc&) = delete;
    window_dc& operator=(const window_dc&) = delete;
    ~window_dc() { ReleaseDC(window_, context_); }

    HDC get() const { return context_; }

private:
    HWND window_;
    HDC context_;
};

// The device context for answering WM_PAINT.
class paint_dc {
public:
    explicit paint_dc(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    paint_dc(const paint_dc&) = delete;
    paint_dc& operator=(const paint_dc&) = delete;
    ~paint_dc() { EndPaint(window_, &paint_); }

    HDC get() const { return paint_.hdc; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// Keeps a font, pen, brush or bitmap selected into a device context, then selects the former one again.
class gdi_selection {
public:
    gdi_selection(HDC context, HGDIOBJ object) : context_(context), previous_(SelectObject(context, object)) {}
    gdi_selection(const gdi_selection&) = delete;
    gdi_selection& operator=(const gdi_selection&) = delete;
    ~gdi_selection() { SelectObject(context_, previous_); }

private:
    HDC context_;
    HGDIOBJ previous_;
};

// One reference to a COM object.
template <class Interface>
class com_ptr {
public:
    com_ptr() = default;
    com_ptr(std::nullptr_t) {}
    // Takes over the caller's reference; `share` adds one instead.
    explicit com_ptr(Interface* object) : object_(object) {}
    com_ptr(const com_ptr& other) : com_ptr(share(other.object_)) {}
    com_ptr(com_ptr&& other) noexcept : object_(other.detach()) {}
    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~com_ptr() { reset(); }

    static com_ptr share(Interface* object) {
        if (object)
            object->AddRef();
        return com_ptr(object);
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Empties the pointer and returns the address for a function's out-argument.
    Interface** put() {
        reset();
        return &object_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // The object's other interface; empty when it has none.
    template <class Other>
    com_ptr<Other> query(const GUID& id = __uuidof(Other)) const {
        com_ptr<Other> other;
        if (object_)
            object_->QueryInterface(id, other.put_void());
        return other;
    }

    void reset() {
        if (Interface* object = detach())
            object->Release();
    }
    [[nodiscard]] Interface* detach() { return std::exchange(object_, nullptr); }

private:
    Interface* object_ = nullptr;
};
