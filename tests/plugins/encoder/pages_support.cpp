/*
 * Puts a writer's settings page into a real container window and works its controls as a user
 * would. Each action first changes the control and then sends the page the matching notification.
 */
#include "tests/plugins/encoder/pages_support.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "tests/kit/desktop.h"
#include "tests/kit/screenshot.h"

#include <gtest/gtest.h>

shown_page::shown_page(const wchar_t* writer_name, writer_use use) {
    auto encoder = core::create_writer(writer_name);
    page_ = encoder->get_config_page(use);
    // A writer may have no page for a use, so this stops before the null pointer is used.
    if (!page_)
        throw std::runtime_error("the writer has no page for the use");
    container_.emplace(page_->get_parent_name(), page_->get_name());
    container_->create(nullptr, false, nullptr);
}

shown_page::~shown_page() {
    DestroyWindow(container_->hwnd);
}

void shown_page::look(const wchar_t* picture_name) const {
    kit::activate(container_->hwnd);
    kit::screenshot(picture_name, container_->hwnd);
}

void shown_page::choose(int list, int index) const {
    page().select(list, index);
    // Selecting by program raises no notification, so it is sent by hand; equal codes let one
    // message serve combo boxes and list boxes.
    static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
    SendMessageW(page().hwnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), LPARAM(page().item(list)));
}

void shown_page::click(int button, bool checked) const {
    page().set_checked(button, checked);
    SendMessageW(page().hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(page().item(button)));
}

std::wstring stored(const wchar_t* section, std::initializer_list<const wchar_t*> keys) {
    std::wstring values;
    for (const wchar_t* key : keys)
        values += (values.empty() ? L"" : L" ") + std::wstring(key) + L"=" + config_section(section).read(key, L"?");
    return values;
}
