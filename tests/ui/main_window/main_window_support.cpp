/*
 * Drives the main window for tests by mouse, message and screenshot, and starts and stops it
 * inside the test's process. Clicks turn skin rectangles into screen points, while the waits poll
 * the window's title or size until it matches. The running_window constructor shortens the buffer
 * and turns on background settings writes before it creates the window, then runs the lifecycle
 * components. Its destructor undoes this and ends by waiting for the settings writer.
 */
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/config_var.h"
#include "common/ui/dialog.h"
#include "common/ui/skin/skin.h"
#include "contracts/app_lifecycle.h"
#include "contracts/main_window.h"

#include <commctrl.h>

#include <string>

void use_short_buffer() {
    config_section(L"vumo_out_ds.dll").write_int(L"buffer", 500);
}

std::wstring tone_file(const std::wstring& name, double hertz, double seconds) {
    return kit::fixtures::named(name + L".wav", kit::fixtures::wav(kit::tone(hertz, seconds)));
}

// Only the left and top of origin count: a rect from 10 to 30 across with origin.left 100 gives x
// = 120.
POINT middle_of(HWND window, const RECT& rect, const RECT& origin) {
    return kit::point_in(window, origin.left + (rect.left + rect.right) / 2, origin.top + (rect.top + rect.bottom) / 2);
}

std::vector<COLORREF> pixels_in(HWND window, const RECT& area) {
    // Tests of several programs look at pixels at once: each writes a picture of its own.
    const kit::picture whole = kit::screenshot(L"main_window_latest_" + std::to_wstring(GetCurrentProcessId()), window);
    std::vector<COLORREF> pixels;
    // Right and bottom are exclusive, so an empty area gives an empty vector.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(whole.at(x, y));
    return pixels;
}

std::wstring tip_of(HWND window, unsigned control) {
    // The property holds a raw pointer that is dereferenced here, so the window must belong to
    // this process.
    const auto* look = static_cast<const skin*>(GetPropW(window, L"SKIN_OBJECT"));
    wchar_t text[256] = L"";
    TOOLINFOW tool{.cbSize = sizeof tool, .hwnd = window, .uId = control, .lpszText = text};
    if (look)
        SendMessageW(look->get_tooltip(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

void click_on(HWND window, const skin_sprite& button, const RECT& origin) {
    kit::click(middle_of(window, button.place, origin));
}

bool wait_for_title(HWND window, std::wstring_view part) {
    return kit::wait_until([&] { return kit::title_of(window).find(part) != std::wstring::npos; });
}

bool wait_for_size(HWND window, int width, int height) {
    return kit::wait_until([&] {
        const RECT place = screen_rect_of(window);
        return width_of(place) == width && height_of(place) == height;
    });
}

running_window::running_window() {
    use_short_buffer();
    write_settings_in_background();
    const auto windows = first_component<main_window>();
    main = windows->create(nullptr);
    watch_.emplace(GetCurrentProcess(), main_class);
    list_window = windows->get_playlist_hwnd();
    for (auto lifecycle : components<app_lifecycle>())
        lifecycle->on_start();
    // Each message walks a copy of the dialog list, so a dialog that opens or closes while
    // handling it can't upset the loop. The first dialog to take the message ends the search.
    kit::set_message_filter([](MSG& message) {
        return std::ranges::any_of(std::vector(*core::get_dlglist()),
                                   [&](dialog* open) { return open->pretranslate_message(&message); });
    });
    kit::activate(main);
}

running_window::~running_window() {
    watch_.reset();
    kit::set_message_filter({});
    DestroyWindow(main);
    player().stop(stop_reason::command);
    // A quit message left in the thread's queue would end the next message loop run on it.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_TRUE(finish_settings_writes(std::chrono::milliseconds(kit::patience_ms)));
}

void running_window::add_record(const std::wstring& path) const {
    list_info record{.path = path};
    list().add_entries({&record});
}

std::wstring running_window::row_text(int row) const {
    wchar_t text[256]{};
    ListView_GetItemText(FindWindowExW(list_window, nullptr, WC_LISTVIEWW, nullptr), row, 0, text, std::size(text));
    return text;
}
