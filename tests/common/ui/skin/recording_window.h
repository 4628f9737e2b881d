// A top-level window for a skin to take over. It notes the commands, scroll messages and size reports that reach it.
#pragma once

#include "common/ui/dib.h"
#include "common/ui/messages.h"
#include "common/ui/window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

using received = std::tuple<UINT, WPARAM, LPARAM>;

// The -1 in lparam is how a command of a skin control reaches its own window. The owner's copy
// carries 0 instead.
inline received command(unsigned id) {
    return {WM_COMMAND, id, -1};
}

// MAKEWPARAM keeps the low 16 bits of the position, so 80000 is compared as 80000 - 65536 = 14464.
inline received scrolled(UINT message, unsigned id, int position) {
    return {message, MAKEWPARAM(SB_THUMBPOSITION, position), id};
}

// Lets the test macros compare rectangles. It stands in the global namespace, as RECT does, so
// that the macros find it.
inline bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

// The bounds of the pixels for which `counts(colour)` holds.
template <class Predicate>
RECT bounds_of(const dib& picture, Predicate counts) {
    // UnionRect ignores an empty rectangle, so the first counted pixel sets the bounds: (2, 3)
    // alone gives {2, 3, 3, 4}. Without a match the result stays all zero.
    RECT bounds{};
    for (int y = 0; y < picture.get_height(); ++y)
        for (int x = 0; x < picture.get_width(); ++x)
            if (const RECT pixel = rect_at(x, y, 1, 1); counts(picture.get_pixel(x, y)))
                UnionRect(&bounds, &bounds, &pixel);
    return bounds;
}

inline RECT bounds_of_colour(const dib& picture, COLORREF colour) {
    return bounds_of(picture, [&](COLORREF pixel) { return pixel == colour; });
}

// Must stay at one address, because the window keeps a pointer to the object.
class recording_window {
public:
    explicit recording_window(int x = 200, int y = 200) {
        const WNDCLASSW kind{.style = CS_DBLCLKS,
                             .lpfnWndProc = procedure,
                             .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                             .lpszClassName = L"recording_window"};
        // For a second object this call fails, as the class name is taken, and the first
        // registration serves both.
        RegisterClassW(&kind);
        hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, kind.lpszClassName, L"skinned", WS_POPUP | WS_OVERLAPPEDWINDOW, x,
                               y, 300, 200, nullptr, nullptr, nullptr, nullptr);
        // Messages sent during creation come before this line. The procedure finds no object for
        // them and leaves them to the default handling.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~recording_window() { DestroyWindow(hwnd); }

    void show() const {
        ShowWindow(hwnd, SW_SHOW);
        kit::activate(hwnd);
    }
    POINT at(int x, int y) const { return kit::point_in(hwnd, x, y); }

    // Waits for that many messages, and takes all that have come.
    std::vector<received> take(std::size_t count) {
        // After a timeout the test is marked as failed but goes on, and the caller gets what has
        // come so far. The result can also hold more than `count` messages.
        EXPECT_TRUE(kit::wait_until([&] { return messages.size() >= count; }));
        return std::exchange(messages, {});
    }

    // What `change` leaves to be repainted.
    RECT invalidated_by(const std::function<void()>& change) const {
        // Earlier repaints are worked off and the rest validated, so the update rectangle holds
        // what `change` adds and nothing older.
        kit::pump_messages();
        ValidateRect(hwnd, nullptr);
        change();
        RECT dirty{};
        GetUpdateRect(hwnd, &dirty, FALSE);
        return dirty;
    }

    HWND hwnd;
    std::vector<received> messages;
    // Runs inside the window procedure after a message has been noted, so a test can act in the
    // middle of its delivery.
    std::function<void()> after_message;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = reinterpret_cast<recording_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        const bool noted = message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL ||
                           message == msg_skin_resized || message == WM_CONTEXTMENU;
        if (!self || !noted)
            return DefWindowProcW(window, message, wparam, lparam);
        self->messages.emplace_back(message, wparam, lparam);
        if (self->after_message)
            self->after_message();
        // Noted messages end here and do not reach the default handling.
        return 0;
    }
};
