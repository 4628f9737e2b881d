/*
 * Stands in for the player and the user in the effect tests: reports playback events to the
 * callbacks, finds menu items, hosts an effect's page and answers message boxes. Failed searches
 * and waits throw, which ends the test.
 */
#include "tests/plugins/dsp/support.h"

#include "common/audio/dsp_chain.h"
#include "common/ui/window.h"
#include "contracts/play_callback.h"
#include "tests/kit/desktop.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <stdexcept>

void report_track_start(bool gapless) {
    for (auto callback : components<play_callback>())
        callback->on_track_start(nullptr, {}, gapless);
}

void report_seek() {
    for (auto callback : components<play_callback>())
        callback->on_seek(nullptr, 10);
}

menu_entry::menu_entry(std::wstring_view caption) {
    for (auto candidate : components<menu_group>()) {
        // The search runs on the members themselves, so returning at a match leaves group and
        // index pointing at the item.
        group = candidate.get();
        for (index = 0; index < group->get_count(); ++index) {
            const wchar_t* text = nullptr;
            group->get_caption(index, &text);
            if (text == caption)
                return;
        }
    }
    throw std::runtime_error("no such menu item");
}

shown_page::shown_page(const wchar_t* effect_name)
    : page(*find_dsp_filter(effect_name)->get_config_page()), container_(L"dsp", effect_name) {
    container_.create(nullptr, false, nullptr);
    kit::activate(container_.hwnd);
}

void shown_page::click(int id) const {
    // Sent rather than posted, so the page has handled the click when this returns.
    SendMessageW((*this)->hwnd, WM_COMMAND, id, LPARAM((*this)->item(id)));
}

void shown_page::screenshot(const wchar_t* name) const {
    kit::screenshot(name, container_.hwnd);
}

std::wstring answer_message_box(int button) {
    constexpr int message_text = 0xFFFF;
    // The title alone could match another window of the player, so the text control must be there
    // too.
    const HWND box = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, message_text); });
    // Read before the button is pressed, as the control vanishes with the box.
    std::wstring text = window_text(GetDlgItem(box, message_text));
    PostMessageW(box, WM_COMMAND, button, 0);
    if (!kit::wait_until([&] { return !IsWindow(box); }))
        throw std::runtime_error("the message box stays");
    return text;
}
