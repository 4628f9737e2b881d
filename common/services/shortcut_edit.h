// Makes an edit box show the key combination that is pressed in it. A modifier pressed and released alone clears it.
#pragma once

#include "common/export.h"
#include "common/ui/subclass.h"

#include <functional>
#include <string>

class VUMO_API shortcut_edit : public subclass {
public:
    // Called once for each choice of the user, with the key text or an empty one; never for `show`.
    using key_receiver = std::function<void(const std::wstring&)>;

    void attach(HWND box, key_receiver on_key);
    void show(const std::wstring& key);

private:
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_key_down(int virtual_key);
    void choose(const std::wstring& key);

    key_receiver on_key_;
    std::wstring key_;
    bool only_modifiers_ = false; // since they went down
};

// Tells the user what has the key already.
void refuse_duplicate_key(HWND page, const std::wstring& owner);
