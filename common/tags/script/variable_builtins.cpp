#include "common/tags/script/builtins.h"

namespace {

// A variable's name has already been replaced by its value when a handler runs.
script_string pass_through(script_arguments args) {
    return std::move(args[0]);
}

script_string nothing(script_arguments) {
    return {};
}

constexpr script_function table[] = {
    {U"T", pass_through, 1, U"Text", U"Output \"Text\""},
    {U"Q", pass_through, 1, U"Text", U"Output text in double quotes"},
    {put_function_name, nothing, 2, U"\"Var\", Val",
     U"Create a variable, \"Var\", with value \"Val\". Variable name must be in quotes."},
    {U"Get", pass_through, 1},
    // Accepted in a format, but reads no file.
    {U"Import", nothing, 1, U"Path", U"Import text from file \"Path\""},
};

} // namespace

std::span<const script_function> variable_builtins() {
    return table;
}
