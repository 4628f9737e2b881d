// A function of the title-format script: a built-in with a handler, or a user function with a body.
#pragma once

#include "common/tags/script/script_exception.h"

#include <span>

// The evaluated arguments in the order in which they were written. A handler may move them away.
using script_arguments = std::span<script_string>;
using builtin_handler = script_string (*)(script_arguments);

struct script_function {
    static constexpr int any_count = -1;
    // Only in the tables of built-ins: any number of arguments, and the same function again as Name2, Name3 and Name4,
    // which take that many.
    static constexpr int numbered_counts = -2;

    script_view name;
    builtin_handler handler = nullptr;
    int param_count = 0;
    // For a user function, the names of its parameters.
    script_view params_text;
    script_view help_text;
    script_view body_text;

    bool is_user_function() const { return !handler; }

    script_exception wrong_count() const {
        return {script_error::parameter_count,
                U"Operator " + script_string(name) + U" expects " + script_from_integer(param_count) + U" parameters"};
    }
};
