// The key-bindable actions as the key bindings see them.
#pragma once

#include "common/core/core.h"
#include "contracts/action_set.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The captions of the action set that holds `caption`, in the set's order, by which key bindings keep an action;
// none when no set holds it.
inline std::vector<std::wstring> actions_beside(std::wstring_view caption) {
    for (auto set : components<action_set>()) {
        std::vector<std::wstring> captions;
        for (int index = 0; index < set->get_count(); ++index) {
            const wchar_t* text = nullptr;
            set->get_caption(index, &text);
            captions.emplace_back(text ? text : L"");
        }
        if (std::ranges::find(captions, caption) != captions.end())
            return captions;
    }
    return {};
}

} // namespace kit
