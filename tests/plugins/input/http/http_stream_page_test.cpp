/*
 * Drives the options page of the HTTP stream plugin inside a real window and checks what reaches
 * the settings. The first test changes controls, applies and resets; the second compares the
 * settings file across two loads of the libraries. Both find the page by its name once the
 * container has been created.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "common/ui/options_page.h"
#include "plugins/input/http/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"

#include <gtest/gtest.h>

TEST(http_stream_page, stores_only_a_prebuffer_that_leaves_room_in_the_buffer) {
    kit::loaded_libraries libraries;
    config_section settings(L"vumo_stream_http.dll");
    config_container container(L"Stream", L"Http Stream");
    container.create(nullptr, false, nullptr);
    kit::activate(container.hwnd);
    kit::screenshot(L"http_stream_page", container.hwnd);
    auto& page = static_cast<options_page&>(*find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Http Stream"); }));

    // With the buffer at its default of 256, 224 is the largest prebuffer accepted; 225 brings up
    // a message and leaves the stored 224 alone.
    page.set_slider_pos(IDC_PREBUFFER, 224);
    page.set_checked(IDC_METADATA, false);
    page.apply();
    page.set_slider_pos(IDC_PREBUFFER, 225);
    // Applying blocks while the message box is open, so the second function has to find the box by
    // its owner and dialog class and dismiss it.
    kit::meanwhile([&] { page.apply(); },
                   [&] {
                       kit::activate(kit::wait_for_window([&](HWND box) {
                           return GetWindow(box, GW_OWNER) == container.hwnd && kit::class_of(box) == L"#32770";
                       }));
                       kit::press_key("Return");
                   });
    EXPECT_EQ(settings.read(L"prebuffer"), L"224");
    EXPECT_EQ(settings.read(L"meta"), L"0");

    // Reset stores the defaults at once; no apply follows.
    page.reset();
    EXPECT_EQ(settings.read(L"prebuffer"), L"128");
    EXPECT_EQ(settings.read(L"meta"), L"1");
}

TEST(http_stream_page, gives_a_new_file_its_keys_in_order_and_keeps_a_stored_file_byte_for_byte) {
    std::string before;
    for (int run = 0; run < 2; ++run) {
        kit::loaded_libraries libraries;
        config_container container(L"Stream", L"Http Stream");
        container.create(nullptr, false, nullptr);
        auto& page = static_cast<options_page&>(*find_component<config_page>(
            [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Http Stream"); }));
        page.apply();
        if (run == 0) {
            EXPECT_EQ(kit::settings_keys("vumo_stream_http.dll"),
                      (std::vector<std::string>{"prebuffer", "buffer", "meta"}));
            EXPECT_EQ(config_section(L"vumo_stream_http.dll").read(L"buffer"), L"256");
            // Every value differs from its default, so the second run would show any default
            // written over a stored value.
            kit::store_settings(L"vumo_stream_http.dll", L"prebuffer=96\nbuffer=192\nmeta=0");
            before = kit::settings_file();
        }
    }
    // Read after the loop, when the libraries are unloaded, so that a write made while unloading
    // would show too.
    EXPECT_EQ(kit::settings_file(), before);
}
