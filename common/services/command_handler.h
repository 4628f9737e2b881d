// What a menu item or an action runs: a function or a lambda without captures, which may take the selected rows.
#pragma once

#include "contracts/list_info.h"

#include <concepts>
#include <vector>

class command_handler {
    using plain_function = void (*)();
    using selection_function = void (*)(const std::vector<list_info*>&);

public:
    constexpr command_handler() = default;
    constexpr command_handler(std::convertible_to<plain_function> auto function) : plain_(function) {}
    constexpr command_handler(std::convertible_to<selection_function> auto function) : with_selection_(function) {}

    void operator()(const std::vector<list_info*>& selection) const {
        if (plain_)
            plain_();
        else if (with_selection_)
            with_selection_(selection);
    }

private:
    plain_function plain_ = nullptr;
    selection_function with_selection_ = nullptr;
};
