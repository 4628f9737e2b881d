// What ends an evaluation pass. It never leaves the engine, which turns it into a text inside the output.
#pragma once

#include "common/tags/script/script_string.h"

#include <cstdint>

enum class script_error {
    syntax = 1,
    bad_expression = 2,
    parameter_count = 3,
    internal = 4,
    recursion = 5,
    unknown_word = 6,
};

struct script_exception {
    script_error code;
    script_string message;
};

script_string format_script_error(const script_exception& error);

// Throws when a function is about to build a text far longer than any title.
void check_text_length(std::uint64_t length);
