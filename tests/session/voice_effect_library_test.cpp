// The voice chains as the shipped library keeps them: reached only through its components and its windows, with the
// lists in its own section of the settings file.
#include "common/core/config_var.h"
#include "common/core/core.h"
#include "common/ui/dialog.h"
#include "contracts/action_set.h"
#include "contracts/effect_finder.h"
#include "contracts/session_manager.h"
#include "contracts/sound_effect.h"
#include "session/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"

#include <commctrl.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace {

constexpr wchar_t section[] = L"vumo_manager_session.dll";

void store(const wchar_t* key, const wchar_t* value) {
    config_var().write(section, key, value);
}

std::wstring stored(const wchar_t* key) {
    return config_var().read(section, key).wvalue();
}

// The lookup ignores case, so gain finds the effect that calls itself Gain. An effect counts as
// running only while it is in the chain, not when it is merely listed.
bool runs(const wchar_t* name) {
    return first_component<effect_finder>()->find(&sound_effect::kind, name) != nullptr;
}

void run_action(const GUID& set_id, int index) {
    find_component<action_set>([&](action_set& each) { return *each.get_set_id() == set_id; })->execute(index, {});
}

constexpr GUID record_actions = make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}");
constexpr GUID cast_actions = make_guid("{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}");

// Keeps a record or cast window open for a scope. The checks are EXPECT because gtest's ASSERT
// macros return from the function and cannot be used in a constructor or destructor.
class session_window {
public:
    explicit session_window(bool cast) {
        // The dialog list is copied for each message, so a dialog that closes while handling one
        // cannot upset the iteration.
        kit::set_message_filter([](MSG& message) {
            return std::ranges::any_of(std::vector(*core::get_dlglist()),
                                       [&](dialog* open) { return open->pretranslate_message(&message); });
        });
        const auto manager = first_component<session_manager>();
        window = cast ? manager->open_cast_window() : manager->open_record_window();
        EXPECT_TRUE(window);
    }
    ~session_window() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        // Pumps until the posted close has taken effect. Only then may the filter go, and whatever
        // the closing stores is in the settings by the time the scope ends.
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
        kit::set_message_filter({});
    }
    HWND window;
};

TEST(voice_effect_library, keeps_each_kinds_chain_in_its_own_section_across_a_restart) {
    store(L"record effect", L"Swap|Gain");
    // The first key holds every listed row, the second only the ticked ones that run. The
    // lower-case swap must still load, and is written back below under the effect's own spelling.
    store(L"record effect2", L"swap|Gain");
    store(L"cast effect", L"Stretch");
    store(L"cast effect2", L"Stretch");
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        {
            const session_window record(false);
            EXPECT_TRUE(runs(L"Swap"));
            EXPECT_TRUE(runs(L"gain"));
            EXPECT_FALSE(runs(L"Stretch"));

            run_action(record_actions, 9);
            const HWND effects = kit::wait_for_window(L"이펙트");
            kit::activate(effects);
            const HWND rows = GetDlgItem(effects, IDC_EFFECT_LISTED);
            RECT gain{};
            ListView_GetItemRect(rows, 1, &gain, LVIR_BOUNDS);
            // Row 1 is Gain, and 8 pixels from its left edge lies the check box, so the click
            // unticks the row and takes the effect out of the chain.
            kit::click(kit::point_in(rows, gain.left + 8, (gain.top + gain.bottom) / 2));
            ASSERT_TRUE(kit::wait_until([] { return !runs(L"Gain"); }));
            EXPECT_TRUE(runs(L"Swap"));
        }
        // Unticking leaves Gain in the list and removes it only from the chain.
        EXPECT_EQ(stored(L"record effect"), L"Swap|Gain");
        EXPECT_EQ(stored(L"record effect2"), L"Swap");

        const session_window cast(true);
        EXPECT_TRUE(runs(L"Stretch"));
        EXPECT_FALSE(runs(L"Swap"));
        run_action(cast_actions, 10);
        EXPECT_TRUE(kit::wait_for_window(L"이펙트"));
    }
    // The cast window was declared after the libraries, so it closed first, with its effect window
    // still open, and that alone must store the chain.
    EXPECT_EQ(stored(L"cast effect2"), L"Stretch");

    kit::loaded_libraries restarted(kit::stage::initialised);
    const session_window record(false);
    EXPECT_TRUE(runs(L"Swap"));
    EXPECT_FALSE(runs(L"Gain"));
}

TEST(voice_effect_library, a_new_file_gets_a_kinds_chain_before_its_list) {
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        const session_window cast(true);
        run_action(cast_actions, 10);
        const HWND effects = kit::wait_for_window(L"이펙트");
        PostMessageW(effects, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(effects); }));
    }
    // Nothing was changed in the window, so closing it must write both keys even for an empty
    // chain. Their order in the file is the order of writing.
    const std::vector<std::string> keys = kit::settings_keys("vumo_manager_session.dll");
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(std::vector(keys.begin(), keys.begin() + 2), (std::vector<std::string>{"cast effect2", "cast effect"}));
}

} // namespace
