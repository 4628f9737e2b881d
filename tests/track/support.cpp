/*
 * Finds the menu groups and action sets of the library under test, answers its message boxes and
 * file dialogs, and reads packet hashes from ffprobe. A lookup that finds nothing, or a box that
 * stays open, throws, so a test stops there instead of going on with a bad handle.
 */
#include "tests/track/support.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/posted_work.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <atomic>
#include <stdexcept>

menu_group& menu_named(std::wstring_view name) {
    for (auto group : components<menu_group>())
        if (group->get_name() == name)
            return *group.release(); // its release does nothing
    throw std::runtime_error("no such menu group");
}

action_set& actions_of(const GUID& set_id) {
    // Compares the GUIDs by value. The reference outlives the loop because the sets are static
    // components.
    for (auto set : components<action_set>())
        if (*set->get_set_id() == set_id)
            return *set.release();
    throw std::runtime_error("no such action set");
}

std::wstring answer_message_box(int button) {
    constexpr int message_text = 0xFFFF;
    const HWND box = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, message_text); });
    // Read before the button is pressed, since the text goes with the box.
    std::wstring text = window_text(GetDlgItem(box, message_text));
    PostMessageW(box, WM_COMMAND, WPARAM(button), 0);
    if (!kit::wait_until([&] { return !IsWindow(box); }))
        throw std::runtime_error("the message box stays");
    return text;
}

void choose_then_close(HWND window, int button, const std::wstring& path) {
    std::atomic<HWND> file_dialog = nullptr;
    kit::posted_work user;
    // Set up before the button is pressed, because that call does not return until the dialog is
    // over. While file_dialog is null the condition is false, so the window cannot be closed too
    // soon.
    user.run_when([&] { return file_dialog && !IsWindow(file_dialog); }, [&] { SendMessageW(window, WM_CLOSE, 0, 0); });
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, button, 0); },
                   [&] {
                       const HWND dialog = kit::wait_for_window([&](HWND candidate) {
                           return GetWindow(candidate, GW_OWNER) == window && kit::class_of(candidate) == L"#32770";
                       });
                       kit::activate(dialog);
                       kit::type_text(to_utf8(path));
                       // Stored before Return is pressed, as the dialog may be gone right after
                       // it.
                       file_dialog = dialog;
                       kit::press_key("Return");
                   });
}

std::vector<std::string> packet_hashes(const std::wstring& file) {
    auto lines = kit::output_of({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                 "packet=data_hash", "-show_data_hash", "md5", "-of", "csv=p=0", file});
    std::vector<std::string> hashes;
    // Takes the text from "MD5:" to the next comma, or to the end of the line if there is none,
    // and skips lines without a hash.
    for (std::string_view line : split(std::string_view(lines), '\n'))
        if (auto at = line.find("MD5:"); at != line.npos)
            hashes.emplace_back(trimmed(line.substr(at, line.find(',', at) - at)));
    return hashes;
}
