/*
 * Operates the settings page of the DSP manager in a real window and compares its two lists, the
 * running chain and the stored setting. The fixture puts filter C in use and then opens the page
 * inside a container. Buttons are pressed by messages, listed reads the lists, and running sends
 * an empty block through the manager to see which filters answer. The lists and the chain change
 * at once, the setting when the page is applied or reset.
 */
#include "common/audio/resource.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/dsp_manager.h"
#include "tests/kit/desktop.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

namespace {

class dsp_manager_page_test : public testing::Test {
protected:
    void SetUp() override {
        // This comes before the page is created, which then opens with C already in use.
        manager->add(L"필터 C");
        container.create(nullptr, false, nullptr);
        ASSERT_TRUE(page().hwnd);
    }
    void TearDown() override { DestroyWindow(container.hwnd); }

    // The component is held as a config_page and viewed here as the form that it also is. The cast
    // throws if it is not one.
    form& page() { return dynamic_cast<form&>(*component); }
    // SendMessageW returns after the command has been handled, so the results can be checked right
    // away.
    void press(int button) { SendMessageW(page().hwnd, WM_COMMAND, button, 0); }
    void press_on(int list, const wchar_t* name, int button) {
        // A failed assertion leaves only this helper, so the button is not pressed but the calling
        // test goes on.
        ASSERT_TRUE(page().select_text(list, name));
        press(button);
    }

    // The test filters by their letters, with a star after the selected one.
    std::string listed(int list) {
        std::string letters;
        for (int i = 0; i < page().choice_count(list); ++i)
            letters += char(page().choice_text(list, i).back()) + std::string(i == page().selection(list), '*');
        return letters;
    }
    std::string running() {
        audio_format in, out;
        char nothing = 0;
        int bytes = 0;
        // The block is empty, so what comes back are only the letters that the filters append, in
        // the order in which they run.
        const void* marks = manager->process(&nothing, 0, &bytes, &in, &out, true);
        return {static_cast<const char*>(marks), size_t(bytes)};
    }
    std::wstring stored() { return settings.read(L"module"); }

    // Declared first and so destroyed last: the component pointers below must be released while
    // their libraries are still loaded.
    kit::loaded_libraries libraries{kit::stage::initialised};
    config_section settings{L"dsp_manager"};
    component_ptr<dsp_manager> manager = first_component<dsp_manager>();
    component_ptr<config_page> component =
        find_component<config_page>([](config_page& page) { return page.get_name() == std::wstring(L"DSP Manager"); });
    config_container container{nullptr, L"DSP Manager"};
};

TEST_F(dsp_manager_page_test, moves_change_the_running_chain_at_once_and_the_settings_when_applied) {
    // Nothing is selected yet, so none of the four buttons may change anything.
    for (int button : {IDC_DSP_ADD, IDC_DSP_REMOVE, IDC_DSP_UP, IDC_DSP_DOWN})
        press(button);
    EXPECT_EQ(listed(IDC_DSP_IN_USE) + " " + listed(IDC_DSP_AVAILABLE), "C ABXY");

    kit::activate(container.hwnd);
    page().select_text(IDC_DSP_AVAILABLE, L"필터 B");
    // A real click arrives through the input queue, which is why the result is waited for.
    kit::click(kit::centre_of(page().item(IDC_DSP_ADD)));
    ASSERT_TRUE(kit::wait_until([&] { return running() == "CB"; }));
    kit::screenshot(L"dsp_manager_page", container.hwnd);

    press_on(IDC_DSP_AVAILABLE, L"필터 A", IDC_DSP_ADD);
    // A is selected after being added and already stands last, so this has no effect.
    press(IDC_DSP_DOWN);
    EXPECT_EQ(listed(IDC_DSP_IN_USE) + " " + running(), "CBA* CBA");
    // Two steps take A from the third place to the first, and the third step must do nothing.
    for (int i = 0; i < 3; ++i)
        press(IDC_DSP_UP);
    EXPECT_EQ(listed(IDC_DSP_IN_USE) + " " + running(), "A*CB ACB");
    press(IDC_DSP_DOWN);
    press_on(IDC_DSP_IN_USE, L"필터 B", IDC_DSP_REMOVE);
    // The removed B goes to the end of the available list and is selected there.
    EXPECT_EQ(listed(IDC_DSP_IN_USE) + " " + listed(IDC_DSP_AVAILABLE) + " " + running(), "CA XYB* CA");

    EXPECT_EQ(stored(), L"");
    component->apply();
    EXPECT_EQ(stored(), L"필터 C|필터 A");
}

TEST_F(dsp_manager_page_test, reset_empties_and_stores_a_chain_but_leaves_the_settings_alone_without_one) {
    settings.write(L"module", L"필터 C");
    component->reset();
    // The outer spaces belong to two empty parts, the list in use and the running chain.
    EXPECT_EQ(listed(IDC_DSP_IN_USE) + " " + listed(IDC_DSP_AVAILABLE) + " " + running(), " A*BXYC ");
    EXPECT_EQ(stored(), L"");

    // The chain is empty by now, so this reset must not touch the setting.
    settings.write(L"module", L"gone");
    component->reset();
    EXPECT_EQ(stored(), L"gone");
}

TEST_F(dsp_manager_page_test, opens_the_own_page_of_a_filter_that_has_one_and_says_why_not_otherwise) {
    EXPECT_EQ(kit::message_shown_by([&] { press(IDC_DSP_CONFIGURE); }),
              L"세부 설정을 볼 효과를 사용 중인 목록에서 먼저 선택하십시오");
    ASSERT_TRUE(page().select_text(IDC_DSP_IN_USE, L"필터 C"));
    EXPECT_EQ(kit::message_shown_by([&] { press(IDC_DSP_CONFIGURE); }), L"필터 C에는 세부 설정이 없습니다");
    // Adding B also selects it in the list in use, so the next press concerns B and no longer C.
    press_on(IDC_DSP_AVAILABLE, L"필터 B", IDC_DSP_ADD);
    // The press may not return while the window of the filter is open, so the second function runs
    // beside it to find and close that window.
    kit::meanwhile([&] { press(IDC_DSP_CONFIGURE); },
                   [&] {
                       HWND window = kit::wait_for_window(L"Filter B");
                       EXPECT_EQ(GetWindow(window, GW_OWNER), container.hwnd);
                       PostMessageW(window, WM_CLOSE, 0, 0);
                   });
}

} // namespace
