// The real program, closed in every way while one of its windows waits for an answer: it ends cleanly, or it waits
// until the answer is given, and it never crashes.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "contracts/skin_ids.h"
#include "plugins/utility/vumo_power/messages.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/window_watch.h"
#include "ui/dialogs/resource.h"
#include "ui/main_window/tray_window.h"
#include "ui/messages.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const wchar_t* replace_question = L"파일은 이미 존재합니다";

struct scene {
    kit::process& program;
    HWND main;
    std::wstring existing_list;
    // The windows that it shows from the start.
    std::vector<HWND> own = kit::visible_windows_without_tips(program.id());

    // A dialog, a message box or a menu.
    bool is_dialog(HWND window) const {
        const std::wstring name = kit::class_of(window);
        return (name == L"#32770" || name == L"#32768") && std::ranges::count(own, window) == 0;
    }
    // The dialogs and boxes that are up, innermost first.
    std::vector<HWND> waiting_windows() const {
        std::vector<HWND> found;
        for (HWND window : kit::visible_windows_without_tips(program.id()))
            if (is_dialog(window) && IsWindowEnabled(window))
                found.push_back(window);
        return found;
    }
};

HWND wait_for_dialog(const scene& shown, const std::function<bool(HWND)>& qualifies = {}) {
    return kit::wait_for_window([&](HWND window) {
        DWORD owner_process = 0;
        GetWindowThreadProcessId(window, &owner_process);
        return owner_process == shown.program.id() && shown.is_dialog(window) && IsWindowEnabled(window) &&
               (!qualifies || qualifies(window));
    });
}

std::wstring box_text(HWND box) {
    wchar_t said[512] = {};
    GetDlgItemTextW(box, 0xFFFF, said, static_cast<int>(std::size(said)));
    return said;
}

// For a program that should have ended: where the thread of its main window is, which its watch no longer follows once
// the window has gone.
std::string where_it_goes_on(const kit::process& program, DWORD window_thread) {
    return "; its window's thread is at:\n" +
           kit::frames_in(program.handle(), kit::stack_of(program.handle(), window_thread));
}

// Brings up a dialog by what a user does, and returns once it waits for an answer.
struct dialog_case {
    const char* name;
    void (*open)(const scene&);
    // A modeless window stands beside the others, and a menu holds the mouse and the keys itself.
    bool disables_the_player = true;
};

// A key that arrives while the window is still being activated may be lost, so it is pressed until a dialog comes.
void press_in_main(const scene& shown, const char* keys) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        kit::activate(shown.main);
        kit::press_key(keys);
        if (kit::wait_until([&] { return !shown.waiting_windows().empty(); }, 3000))
            return;
    }
    wait_for_dialog(shown);
}

HWND window_of(const kit::process& program, const wchar_t* window_class);

// A popup menu, opened by a click or as a skin button opens it.
void open_menu(const scene& shown, const std::function<void()>& open) {
    kit::activate(shown.main);
    open();
    wait_for_dialog(shown, [](HWND menu) { return kit::class_of(menu) == L"#32768"; });
}

void open_menu_of(const scene& shown, unsigned button) {
    open_menu(shown, [&] { PostMessageW(shown.main, WM_COMMAND, button, 0); });
}

void open_save_dialog(const scene& shown) {
    // As the skin's button does.
    PostMessageW(kit::wait_for_window(L"재생 목록"), WM_COMMAND, playlist_control::save, 0);
    kit::activate(wait_for_dialog(shown));
}

void ask_whether_to_replace(const scene& shown) {
    open_save_dialog(shown);
    kit::type_text(to_utf8(shown.existing_list));
    kit::press_key("Return");
    wait_for_dialog(shown, [](HWND box) { return box_text(box).starts_with(replace_question); });
}

constexpr dialog_case dialogs[] = {
    {"save_dialog", open_save_dialog},
    {"replace_question", ask_whether_to_replace},
    {"open_dialog", [](const scene& shown) { press_in_main(shown, "l"); }},
    {"folder_dialog", [](const scene& shown) { press_in_main(shown, "shift+l"); }},
    {"address_dialog", [](const scene& shown) { press_in_main(shown, "ctrl+l"); }},
    {"options", [](const scene& shown) { press_in_main(shown, "ctrl+p"); }, false},
    {"row_menu",
     [](const scene& shown) {
         PostMessageW(kit::wait_for_window(L"재생 목록"), WM_RBUTTONUP, 0, MAKELPARAM(100, 60));
         wait_for_dialog(shown);
     },
     false},
};

// The menus that a window opens. The tray's way opens a menu of its own, and a second start is served only once the
// menu has gone: both are walked over the playlist's menu above.
constexpr dialog_case menus[] = {
    {"file_menu", [](const scene& shown) { open_menu(shown, [&] { click_on(shown.main, main_sheet::menus[0]); }); },
     false},
    {"main_menu",
     [](const scene& shown) {
         open_menu(shown, [&] { PostMessageW(shown.main, WM_RBUTTONUP, 0, MAKELPARAM(60, 40)); });
     },
     false},
    {"library_menu", [](const scene& shown) { open_menu_of(shown, main_control::library); }, false},
    {"preset_menu", [](const scene& shown) { open_menu_of(shown, main_control::equalizer_presets); }, false},
    {"multichannel_menu", [](const scene& shown) { open_menu_of(shown, main_control::multichannel); }, false},
    {"tray_menu",
     [](const scene& shown) {
         open_menu(shown, [&] {
             PostMessageW(window_of(shown.program, L"VuMo System Tray"), msg_tray_notify, tray_window::program_icon_id,
                          WM_RBUTTONUP);
         });
     },
     false},
};

// Asks the program to end; where the way is closed to the user while a dialog waits, the program goes on waiting.
struct closing_way {
    const char* name;
    void (*close)(const scene&);
    bool ends_whatever_waits = false;
};

HWND window_of(const kit::process& program, const wchar_t* window_class) {
    const HWND found = FindWindowExW(nullptr, nullptr, window_class, nullptr);
    DWORD owner_process = 0;
    GetWindowThreadProcessId(found, &owner_process);
    if (!found || owner_process != program.id())
        throw std::runtime_error("the program has no " + to_utf8(window_class));
    return found;
}

void exit_from_tray(const scene& shown) {
    PostMessageW(window_of(shown.program, L"VuMo System Tray"), msg_tray_notify, tray_window::program_icon_id,
                 WM_RBUTTONUP);
    kit::activate(kit::wait_for_window(L"#32768"));
    // The last item is the exit.
    kit::press_key("Up");
    kit::press_key("Return");
}

constexpr closing_way ways[] = {
    {"close_button", [](const scene& shown) { click_on(shown.main, main_sheet::close); }},
    {"window_manager", [](const scene& shown) { PostMessageW(shown.main, WM_CLOSE, 0, 0); }},
    {"tray", exit_from_tray},
    {"power_manager",
     [](const scene& shown) { PostMessageW(window_of(shown.program, L"VuMo Power Manager"), msg_exit, 0, 0); }},
    {"second_start", [](const scene&) { EXPECT_EQ(kit::start_player({tone_file(L"나중", 440, 30)}).wait(), 0u); }},
    // The system ends the program once it has been told, whatever it waits on: it must have saved by then, and it
    // ends by itself at once.
    {"end_of_session", [](const scene& shown) { shown.program.end_session(); }, true},
};

std::vector<closing_way> ways_over_a_menu() {
    std::vector<closing_way> chosen;
    for (const closing_way& way : ways)
        if (std::string_view(way.name) != "tray" && std::string_view(way.name) != "second_start")
            chosen.push_back(way);
    return chosen;
}

// What the program's stored playlists hold, all together.
std::string stored_lists() {
    std::string all;
    for (const std::wstring& name : kit::names_in(kit::program_path(L"playlist")))
        all += kit::read_file(kit::program_path(L"playlist\\" + name));
    return all;
}

class closing : public testing::TestWithParam<std::tuple<dialog_case, closing_way>> {};

TEST_P(closing, over_a_waiting_dialog_ends_cleanly_or_waits_for_it) {
    const auto& [dialog, way] = GetParam();
    config_section(L"app").write_int(L"tray", 1);
    const std::wstring existing_list = kit::temp_path(L"kept.m3u");
    kit::write_file(existing_list, "#EXTM3U\r\nkept.mp3\r\n");
    kit::process program = kit::start_player({tone_file(L"노래", 440, 30)});
    const HWND main = kit::wait_for_window(main_class);
    kit::wait_for_window(L"재생 목록");
    const scene shown{program, main, existing_list};
    dialog.open(shown);

    const DWORD closing = GetTickCount(), window_thread = GetWindowThreadProcessId(main, nullptr);
    way.close(shown);
    if (way.ends_whatever_waits) {
        if (WaitForSingleObject(program.handle(), 2000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the program goes on after the end of the session"
                          << where_it_goes_on(program, window_thread);
            return program.kill();
        }
        std::printf("measured: the program ended %lu ms after the session's end\n", GetTickCount() - closing);
        EXPECT_EQ(program.exit_code(), 0u);
        EXPECT_EQ(kit::read_file(existing_list), "#EXTM3U\r\nkept.mp3\r\n");
        EXPECT_THAT(stored_lists(), testing::HasSubstr(to_utf8(L"노래.wav"))) << "the playlist was not stored";
        return;
    }
    // Where the dialogs are still up after a while, the program waits for their answers: the user gives them.
    if (!kit::wait_until([&] { return program.exit_code() || shown.waiting_windows().empty(); }, 2000)) {
        EXPECT_NE(IsWindowEnabled(main), dialog.disables_the_player)
            << "the main window takes no input under a modal dialog";
        for (std::vector<HWND> open; !(open = shown.waiting_windows()).empty();) {
            // A menu has the keys already, and is never activated.
            if (kit::class_of(open.front()) == L"#32768") {
                PostMessageW(open.front(), WM_KEYDOWN, VK_ESCAPE, 0);
            } else {
                kit::activate(open.front());
                kit::press_key("Escape");
            }
            ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(open.front()) || !IsWindowVisible(open.front()); }));
        }
        // A menu's window is hidden before its loop has ended, and a close posted meanwhile was once seen lost in that
        // loop: the close waits until the loop is over.
        const DWORD thread = GetWindowThreadProcessId(main, nullptr);
        EXPECT_TRUE(kit::wait_until([&] {
            GUITHREADINFO state{.cbSize = sizeof state};
            return GetGUIThreadInfo(thread, &state) && !(state.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE));
        }));
        // A start handed over is added once the dialogs have gone, and played once added; a close before then would
        // be answered with the box that asks to wait for the add.
        if (std::string_view(way.name) == "second_start") {
            EXPECT_TRUE(kit::wait_until([&] { return kit::title_of(main) == L"나중"; }));
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(program.wait(), 0u);
    EXPECT_EQ(kit::read_file(existing_list), "#EXTM3U\r\nkept.mp3\r\n");
}

// Where the user holds the mouse down, and where it has moved since.
struct held_place {
    const char* name;
    std::pair<POINT, POINT> (*place)(HWND main, HWND list);
};

HWND rows_of(HWND list) {
    const HWND rows = FindWindowExW(list, nullptr, WC_LISTVIEWW, nullptr);
    if (!rows)
        throw std::runtime_error("the playlist window has no rows");
    return rows;
}

constexpr held_place held_places[] = {
    {"moved",
     [](HWND main, HWND) {
         const POINT ground = kit::point_in(main, 177, 76);
         return std::pair(ground, POINT{ground.x + 20, ground.y + 20});
     }},
    {"sized",
     [](HWND, HWND list) {
         const RECT place = screen_rect_of(list);
         const POINT corner{place.right - 3, place.bottom - 3};
         return std::pair(corner, POINT{corner.x + 20, corner.y + 20});
     }},
    {"row_dragged",
     [](HWND, HWND list) {
         const HWND rows = rows_of(list);
         RECT row{.left = LVIR_BOUNDS};
         SendMessageW(rows, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
         const POINT first = kit::point_in(rows, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
         return std::pair(first, POINT{first.x, first.y + 40});
     }},
};

// The user holds the window by its ground, moving it, by its corner, sizing the playlist, or a row, dragging it, while
// the program is asked to end: it ends at once all the same, saving its playlist, or with a start handed over it plays
// that start's file once the mouse is let go.
TEST(closing, while_the_user_holds_the_mouse_down_ends_or_takes_a_hand_over) {
    const std::wstring handed_over = tone_file(L"나중", 880, 30);
    const closing_way held_ways[] = {
        {"power_manager",
         [](const scene& shown) { PostMessageW(window_of(shown.program, L"VuMo Power Manager"), msg_exit, 0, 0); },
         true},
        {"second_start", [](const scene&) { EXPECT_EQ(kit::start_player({kit::temp_path(L"나중.wav")}).wait(), 0u); }},
        {"end_of_session", [](const scene& shown) { shown.program.end_session(); }, true},
    };
    for (const closing_way& way : held_ways)
        for (const held_place& hold : held_places) {
            SCOPED_TRACE(std::string(way.name) + ", " + hold.name);
            // So that only this run's save can hold its track.
            CreateDirectoryW(kit::program_path(L"playlist").c_str(), nullptr);
            for (const std::wstring& name : kit::names_in(kit::program_path(L"playlist")))
                DeleteFileW(kit::program_path(L"playlist\\" + name).c_str());
            kit::process program = kit::start_player({tone_file(L"노래", 440, 30)});
            const HWND main = kit::wait_for_window(main_class);
            const HWND list = kit::wait_for_window(L"재생 목록");
            kit::activate(main);
            const auto [held, moved_to] = hold.place(main, list);
            kit::mouse_down(held);
            kit::move_mouse(moved_to);
            kit::pump_for(300);
            const DWORD asked = GetTickCount(), window_thread = GetWindowThreadProcessId(main, nullptr);
            way.close({program, main});
            if (way.ends_whatever_waits) {
                const bool ended = WaitForSingleObject(program.handle(), 2000) == WAIT_OBJECT_0;
                const std::string where = ended ? "" : where_it_goes_on(program, window_thread);
                kit::mouse_up();
                EXPECT_TRUE(ended) << "the program goes on while the window is held" << where;
                std::printf("measured: %s: ended %lu ms after it was asked\n", way.name, GetTickCount() - asked);
                if (!ended)
                    continue;
                EXPECT_EQ(program.exit_code(), 0u);
                EXPECT_THAT(stored_lists(), testing::HasSubstr(to_utf8(L"노래.wav"))) << "the playlist was not stored";
                continue;
            }
            kit::mouse_up();
            kit::recorder speakers;
            EXPECT_TRUE(kit::wait_until([&] { return kit::amplitude_at(speakers.next(0.2), 880) > 0.1; }))
                << "the start handed over is not played";
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_EQ(WaitForSingleObject(program.handle(), 2000), WAIT_OBJECT_0);
            EXPECT_THAT(stored_lists(), testing::HasSubstr(to_utf8(L"나중.wav")));
        }
}

// The session ends while the file information holds a changed title that was not saved: the program ends within 2 s,
// and the file is as it was, its tag and its audio, with no half-written copy beside it.
TEST(closing, at_the_end_of_the_session_with_an_unsaved_tag_edit_leaves_the_file_whole) {
    const std::wstring file =
        kit::fixtures::named(L"태그.mp3", kit::fixtures::encoded(L"mp3", kit::tone(440, 30),
                                                                 {"-id3v2_version", 3, "-metadata", "title=옛 제목"}));
    const auto fields = kit::mutagen::fields(file);
    const auto audio = kit::ffmpeg::audio_checksum(file);
    kit::process program = kit::start_player({file});
    const DWORD window_thread = GetWindowThreadProcessId(kit::wait_for_window(main_class), nullptr);
    const HWND list = kit::wait_for_window(L"재생 목록");
    kit::activate(list);
    kit::press_key("alt+3");
    const HWND dialog = kit::wait_for_window(L"파일 정보");
    kit::click(kit::point_in(GetDlgItem(dialog, IDC_TAG_TAB), 6, 8));
    kit::click(kit::centre_of(GetDlgItem(dialog, IDC_TITLE)));
    kit::press_key("ctrl+a");
    kit::type_text("New title");
    ASSERT_TRUE(kit::wait_until([&] {
        wchar_t typed[32] = {};
        SendMessageW(GetDlgItem(dialog, IDC_TITLE), WM_GETTEXT, std::size(typed), reinterpret_cast<LPARAM>(typed));
        return std::wstring_view(typed) == L"New title";
    }));

    const DWORD ending = GetTickCount();
    program.end_session();
    const bool ended = WaitForSingleObject(program.handle(), 2000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the program goes on after the end of the session"
                       << (ended ? "" : where_it_goes_on(program, window_thread));
    std::printf("measured: ended %lu ms after the session's end\n", GetTickCount() - ending);
    if (!ended)
        program.kill();
    EXPECT_EQ(kit::mutagen::fields(file), fields);
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), audio);
    EXPECT_THAT(kit::names_in(kit::temp_folder(L"")), testing::Not(testing::Contains(testing::StartsWith(L"~"))));
}

void PrintTo(const dialog_case& dialog, std::ostream* out) {
    *out << dialog.name;
}

void PrintTo(const closing_way& way, std::ostream* out) {
    *out << way.name;
}

std::string case_name(const testing::TestParamInfo<closing::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_by_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(every_dialog, closing, testing::Combine(testing::ValuesIn(dialogs), testing::ValuesIn(ways)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(every_menu, closing,
                         testing::Combine(testing::ValuesIn(menus), testing::ValuesIn(ways_over_a_menu())), case_name);

} // namespace
