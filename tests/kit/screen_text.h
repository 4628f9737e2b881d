// The size of the screen's text, as a user sets it in dots per inch.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/kit/process.h"

namespace kit {

// Programs started while it lives read this many dots per inch; the desk's earlier setting comes back after it.
class screen_setting {
public:
    explicit screen_setting(DWORD pixels_per_inch) {
        DWORD size = sizeof before_;
        had_ =
            RegGetValueW(HKEY_CURRENT_USER, desktop, name, RRF_RT_REG_DWORD, nullptr, &before_, &size) == ERROR_SUCCESS;
        RegSetKeyValueW(HKEY_CURRENT_USER, desktop, name, REG_DWORD, &pixels_per_inch, sizeof pixels_per_inch);
    }
    ~screen_setting() {
        if (had_)
            RegSetKeyValueW(HKEY_CURRENT_USER, desktop, name, REG_DWORD, &before_, sizeof before_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, desktop, name);
    }
    screen_setting(const screen_setting&) = delete;
    screen_setting& operator=(const screen_setting&) = delete;

private:
    static constexpr const wchar_t* desktop = L"Control Panel\\Desktop";
    static constexpr const wchar_t* name = L"LogPixels";
    DWORD before_ = 0;
    bool had_ = false;
};

} // namespace kit

// Two tests of one check: `name` at the desk's text size, with the check given `normal`, and `larger_name`, in which a
// child of this program runs the check at 144 dots per inch, given `larger`.
#define TEST_AT_TWO_TEXT_SIZES(suite, name, larger_name, check, normal, larger)                                        \
    TEST(suite, name) {                                                                                                \
        check(normal);                                                                                                 \
    }                                                                                                                  \
    CHILD_SCRIPT(suite##_##larger_name) {                                                                              \
        check(larger);                                                                                                 \
    }                                                                                                                  \
    TEST(suite, larger_name) {                                                                                         \
        const kit::screen_setting screen(144);                                                                         \
        EXPECT_EQ(kit::start_child(L"" #suite "_" #larger_name).wait(), 0u);                                           \
    }
