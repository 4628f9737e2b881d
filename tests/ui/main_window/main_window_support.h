// What the main window's tests share: the window as a user meets it, in the real program or in the test's own process.
#pragma once

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "skin/sheets.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <gmock/gmock.h>

inline constexpr const wchar_t* main_class = L"VuMoMainWindow";

// Keeps the output's buffer short, so that changes are heard soon.
void use_short_buffer();
std::wstring tone_file(const std::wstring& name, double hertz, double seconds);

// On the screen: the middle of a rectangle of the window's skin, which may lie in the panel.
POINT middle_of(HWND window, const RECT& rect, const RECT& origin = {});
void click_on(HWND window, const skin_sprite& button, const RECT& origin = {});
// The text of a skin control's tooltip, as it would show now; empty without one.
std::wstring tip_of(HWND window, unsigned control);
[[nodiscard]] bool wait_for_title(HWND window, std::wstring_view part);
// What the window shows in a rectangle of its own, row by row.
std::vector<COLORREF> pixels_in(HWND window, const RECT& area);
[[nodiscard]] bool wait_for_size(HWND window, int width, int height);

// The libraries and the main window, started in this process as the host starts them: the settings go to their
// writer, and its end waits for it.
class running_window {
public:
    running_window();
    ~running_window();

    play_manager& player() const { return *core::get_player(true); }
    playlist& list() const { return *player().get_active_playlist(); }
    // Appends a record without looking at its file.
    void add_record(const std::wstring& path) const;
    void press(unsigned control) const { SendMessageW(main, WM_COMMAND, control, 0); }
    std::wstring row_text(int row) const;

    HWND main = nullptr;
    HWND list_window = nullptr;

private:
    kit::loaded_libraries libraries_{kit::stage::initialised};
    std::optional<kit::window_watch> watch_;
};
