// The built-in functions of the title-format script, one table for each family.
#pragma once

#include "common/tags/script/script_function.h"

std::span<const script_function> text_builtins();
std::span<const script_function> number_builtins();
std::span<const script_function> file_builtins();
std::span<const script_function> variable_builtins();

// Variables belong to the engine, so it is the engine that carries this function out.
constexpr script_view put_function_name = U"Put";

inline script_string script_from_truth(bool value) {
    return value ? U"1" : U"0";
}
