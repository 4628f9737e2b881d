// The options page "Cast", shown as the options window shows it.
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "contracts/config_page.h"
#include "session/session_settings.h"
#include "tests/kit/desktop.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

// Builds the page in a container window of its own. Item numbers used below: 1010 port, 1012
// password, 1038 mount, 1041 station name.
class cast_page : public testing::Test {
protected:
    cast_page() {
        container.emplace(nullptr, L"Cast");
        container->create(nullptr, false, nullptr);
        page = find_component<config_page>([](config_page& each) {
                   return std::wstring(each.get_name()) == L"Cast";
               }).release();
    }
    // Runs before the members are destroyed, so the window goes while the container and the
    // libraries still exist.
    ~cast_page() override { DestroyWindow(container->hwnd); }

    // The cast to a reference throws std::bad_cast if the page isn't a form, so a wrong page fails
    // the test at once.
    form& shown() const { return dynamic_cast<form&>(*page); }

    kit::loaded_libraries libraries{kit::stage::initialised};
    std::optional<config_container> container;
    config_page* page = nullptr;
};

TEST_F(cast_page, masks_the_password_and_stores_what_it_checked) {
    ASSERT_TRUE(page);
    const HWND password = shown().item(1012);
    ASSERT_TRUE(password);
    EXPECT_NE(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_EQ(shown().text(1012), L"tobrakil");
    kit::activate(container->hwnd);
    kit::screenshot(L"cast_page", container->hwnd);

    shown().set_text(1012, L"새 비밀");
    shown().set_text(1010, L"8123");
    shown().set_text(1038, L"live.mp3");
    page->apply();
    EXPECT_EQ(settings.cast_password, L"새 비밀");
    EXPECT_EQ(settings.cast_port, 8123);
    EXPECT_EQ(settings.cast_mount, L"live.mp3");
    // Not edited above, so applying the page has to leave it as it was.
    EXPECT_EQ(settings.cast_encoder, L"vumo_enc_lame.dll");
}

TEST_F(cast_page, refuses_a_low_port_for_the_internal_server_and_stores_nothing) {
    shown().set_text(1010, L"80");
    shown().set_text(1041, L"바뀐 이름");
    // The refusal shows a message box that holds up apply(), so the second function has to close
    // it meanwhile.
    kit::meanwhile([&] { page->apply(); },
                   [] {
                       const HWND box = kit::wait_for_window(L"VuMo Player");
                       PostMessageW(box, WM_CLOSE, 0, 0);
                   });
    EXPECT_EQ(settings.cast_port, 8000);
    // The new name was valid in itself; it must be dropped too, because one refused field keeps
    // the whole page from being stored.
    EXPECT_EQ(settings.cast_name, L"");
}

} // namespace
