#include "tests/kit/desktop.h"

#include "common/core/product.h"
#include "common/core/text.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kit {
namespace {

constexpr int settle_ms = 30;
constexpr int wheel_up = 4, wheel_down = 5;

void xdotool(const command& words) {
    // The input goes on even if this thread is caught in a loop that waits for the rest of it.
    meanwhile([&] { output_of(command{"xdotool"} + words); });
    pump_for(settle_ms);
}

command moving_to(POINT to) {
    return {"mousemove", static_cast<int>(to.x), static_cast<int>(to.y), "sleep", 0.02};
}

// The tip of the last button may lie over the next, and a script is there sooner than it can go.
void dismiss_tip_at(POINT at) {
    if (const HWND window = WindowFromPoint(at); window && class_of(window) == TOOLTIPS_CLASSW)
        SendMessageTimeoutW(window, TTM_POP, 0, 0, SMTO_NORMAL, 1000, nullptr);
}

// Wine learns where a window that it has just shown stands by asking the display, when it comes to the window's first
// configure event. If the window manager has put the window into its frame by then but not yet moved the frame from the
// corner of the screen to where the window asked to be, Wine takes the corner for the manager's choice and keeps it,
// while the window stands where it asked to be: the pointer would be sent beside it, and it would keep the corner as
// its place. Moving the window on the display makes the manager tell Wine where it stands. The window has the keyboard
// by now, so the manager has placed it.
void agree_on_place(HWND window) {
    const std::string id = std::to_string(reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window")));
    struct place {
        int x, y;
    };
    auto on_display = [&]() -> std::optional<place> {
        const std::string shell = run({"xdotool", "getwindowgeometry", "--shell", id}).output;
        const auto number_after = [&](const char* key) {
            const std::size_t at = shell.find(key);
            return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + std::strlen(key));
        };
        if (shell.find("\nX=") == std::string::npos)
            return std::nullopt;
        return place{number_after("\nX="), number_after("\nY=")};
    };
    // Where the window manager draws a frame, it stands the display's window some pixels from where Wine expects it.
    const bool framed_by_manager = (GetWindowLongW(window, GWL_STYLE) & (WS_DLGFRAME | WS_THICKFRAME)) ||
                                   (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    const int leeway = framed_by_manager ? 64 : 0;
    auto misplaced = [&] {
        const std::optional<place> shown = on_display();
        RECT area{};
        GetWindowRect(window, &area);
        return shown && (std::abs(shown->x - area.left) > leeway || std::abs(shown->y - area.top) > leeway);
    };
    if (!misplaced())
        return;
    const place shown = *on_display();
    run({"xdotool", "windowmove", id, shown.x + 1, shown.y});
    run({"xdotool", "windowmove", id, shown.x, shown.y});
    if (!wait_until([&] { return !misplaced(); }))
        throw std::runtime_error("Wine and the window manager disagree on the place of \"" + to_utf8(title_of(window)) +
                                 '"');
}

int number_of(button which) {
    return static_cast<int>(which);
}

} // namespace

std::vector<HWND> visible_windows(DWORD process_id) {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) CALLBACK {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::erase_if(windows, [&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return !IsWindowVisible(window) || (process_id != 0 && owner != process_id);
    });
    return windows;
}

std::vector<HWND> visible_windows_without_tips(DWORD process_id) {
    std::vector<HWND> windows = visible_windows(process_id);
    std::erase_if(windows, [](HWND window) { return class_of(window) == TOOLTIPS_CLASSW; });
    return windows;
}

HWND shown_box(DWORD process_id) {
    for (HWND window : visible_windows(process_id))
        if (class_of(window) == L"#32770" && title_of(window) == product_name && GetDlgItem(window, 0xFFFF))
            return window;
    return nullptr;
}

std::optional<std::wstring> shown_tip_text() {
    for (HWND window : visible_windows()) {
        if (class_of(window) != TOOLTIPS_CLASSW)
            continue;
        wchar_t text[256] = L"";
        TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE, .lpszText = text};
        if (SendMessageW(window, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
            return text;
    }
    return std::nullopt;
}

std::wstring title_of(HWND window) {
    wchar_t title[1024] = L"";
    InternalGetWindowText(window, title, std::size(title));
    return title;
}

std::wstring class_of(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, std::size(name));
    return name;
}

HWND wait_for_window(const std::function<bool(HWND)>& qualifies) {
    HWND found = nullptr;
    auto search = [&] {
        std::vector<HWND> windows = visible_windows();
        auto match = std::ranges::find_if(windows, qualifies);
        found = match == windows.end() ? nullptr : *match;
        return found != nullptr;
    };
    if (wait_until(search))
        return found;
    std::wstring present;
    for (HWND window : visible_windows())
        present += format_wide(L"\n  \"%s\" (%s)", title_of(window), class_of(window));
    throw std::runtime_error("the window did not appear; these did:" + to_utf8(present));
}

HWND wait_for_window(std::wstring_view title_part_or_class) {
    return wait_for_window([&](HWND window) {
        return class_of(window) == title_part_or_class ||
               title_of(window).find(title_part_or_class) != std::wstring::npos;
    });
}

void activate(HWND window) {
    auto has_keyboard = [&] {
        auto id = std::to_string(reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window")));
        // A window without a frame may be unknown to the window manager, and then takes the focus only directly.
        run({"xdotool", "windowactivate", id, "windowfocus", id});
        pump_for(settle_ms);
        SetForegroundWindow(window);
        return run({"xdotool", "getwindowfocus", "-f"}).output == id + '\n' && GetForegroundWindow() == window;
    };
    if (!wait_until(has_keyboard))
        throw std::runtime_error("cannot activate the window \"" + to_utf8(title_of(window)) + '"');
    agree_on_place(window);
}

POINT centre_of(HWND window) {
    RECT area;
    if (!GetWindowRect(window, &area))
        throw std::runtime_error("there is no such window");
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

POINT point_in(HWND window, int x, int y) {
    POINT point{x, y};
    if (!ClientToScreen(window, &point))
        throw std::runtime_error("there is no such window");
    return point;
}

// A program that reads the cursor's place right after the move would otherwise see where it was before, now and then.
void move_mouse(POINT to) {
    xdotool(moving_to(to));
    const POINT on_screen{std::clamp<LONG>(to.x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                          std::clamp<LONG>(to.y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
    if (!wait_until([&] {
            POINT cursor;
            return GetCursorPos(&cursor) && cursor.x == on_screen.x && cursor.y == on_screen.y;
        }))
        throw std::runtime_error("the cursor does not get there");
}

void click(POINT at, button pressed) {
    dismiss_tip_at(at);
    xdotool(moving_to(at) + command{"mousedown", number_of(pressed), "sleep", 0.02, "mouseup", number_of(pressed)});
}

void double_click(POINT at) {
    xdotool(moving_to(at) + command{"click", "--repeat", 2, "--delay", 30, number_of(button::left)});
}

void mouse_down(POINT at, button pressed) {
    dismiss_tip_at(at);
    xdotool(moving_to(at) + command{"mousedown", number_of(pressed)});
}

void mouse_up(button released) {
    xdotool({"mouseup", number_of(released)});
}

void drag(POINT from, POINT to, button pressed) {
    constexpr int steps = 10;
    dismiss_tip_at(from);
    command words = moving_to(from) + command{"mousedown", number_of(pressed), "sleep", 0.1};
    for (int step = 1; step <= steps; ++step)
        words = words + moving_to({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    xdotool(words + command{"sleep", 0.15, "mouseup", number_of(pressed)});
}

void turn_wheel(POINT at, int notches) {
    xdotool(moving_to(at) +
            command{"click", "--repeat", std::abs(notches), "--delay", 20, notches > 0 ? wheel_up : wheel_down});
}

void press_key(const std::string& keys) {
    xdotool({"key", keys});
}

void key_down(const std::string& keys) {
    xdotool({"keydown", keys});
}

void key_up(const std::string& keys) {
    xdotool({"keyup", keys});
}

void type_text(const std::string& text) {
    if (std::ranges::all_of(text, [](char letter) { return static_cast<unsigned char>(letter) < 0x80; })) {
        xdotool({"type", "--", text});
        return;
    }
    // A key that the display's keyboard lacks is typed by binding a spare key to it for a moment, and a busy program
    // reads some of those keys after the binding has changed again.
    std::vector<INPUT> keys;
    for (const wchar_t unit : from_utf8(text))
        for (const DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)})
            keys.push_back({.type = INPUT_KEYBOARD, .ki = {.wScan = WORD(unit), .dwFlags = KEYEVENTF_UNICODE | up}});
    if (SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT)) != keys.size())
        throw std::runtime_error("the text cannot be typed");
}

void meanwhile(const std::function<void()>& program, const std::function<void()>& user) {
    std::atomic<bool> done = false;
    const DWORD program_thread = GetCurrentThreadId();
    std::jthread other([&] {
        try {
            user();
        } catch (const std::exception& error) {
            const auto stack = stack_of(GetCurrentProcess(), program_thread);
            std::printf("Failure: %s\nMeanwhile the program's thread was at:\n%s", error.what(),
                        frames_in(GetCurrentProcess(), stack).c_str());
            std::fflush(nullptr);
            TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
        }
        done = true;
    });
    program();
    // The test's own time-out bounds this.
    while (!wait_until([&] { return done.load(); })) {
    }
}

void meanwhile(const std::function<void()>& user) {
    meanwhile([] {}, user);
}

std::wstring message_shown_by(const std::function<void()>& cause, int answer, const wchar_t* caption,
                              const wchar_t* picture) {
    constexpr int text_id = 0xFFFF;
    std::wstring text;
    meanwhile(cause, [&] {
        const HWND box =
            wait_for_window([&](HWND window) { return title_of(window) == caption && GetDlgItem(window, text_id); });
        wchar_t said[1024] = {};
        GetDlgItemTextW(box, text_id, said, std::size(said));
        text = said;
        if (picture)
            screenshot(picture, GetDesktopWindow());
        PostMessageW(box, WM_COMMAND, answer, 0);
    });
    return text;
}

} // namespace kit
