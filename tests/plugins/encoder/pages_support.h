// An encoder's page of one use, shown as the recording, broadcast and conversion windows show it.
#pragma once

#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "contracts/writer.h"

#include <optional>
#include <string>

class shown_page {
public:
    shown_page(const wchar_t* writer_name, writer_use use);
    ~shown_page();

    // Also leaves a picture to look at.
    void look(const wchar_t* picture_name) const;
    form& page() const { return dynamic_cast<form&>(*page_); }
    config_page& component() const { return *page_; }
    // The selection changes as a click would change it.
    void choose(int list, int index) const;
    // Leaves the box or radio button as a click would leave it.
    void click(int button, bool checked) const;

private:
    config_page* page_ = nullptr;
    std::optional<config_container> container_;
};

// The values of a settings section, "key=value" in the order asked.
std::wstring stored(const wchar_t* section, std::initializer_list<const wchar_t*> keys);
