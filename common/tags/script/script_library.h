// The functions and predefined variables that scripts can name. Unchanged once built, so any thread may read it.
#pragma once

#include "common/export.h"
#include "common/tags/script/script_function.h"

#include <algorithm>
#include <list>
#include <map>

struct script_variable {
    static constexpr unsigned every_context = ~0u;

    script_string name;
    script_string description;
    script_string value;
    // One bit for each evaluation context that sees the variable.
    unsigned scope = every_context;

    bool is_visible_in(int context) const { return (scope >> (context & 31)) & 1; }
};

struct user_function_definition {
    script_string name;
    script_string params_text;
    script_string body_text;
};

// Orders names without regard to case.
struct script_name_order {
    using is_transparent = void;

    bool operator()(script_view a, script_view b) const {
        const auto fold = [](char32_t unit) { return upper_unit(plain(unit)); };
        return std::ranges::lexicographical_compare(a, b, {}, fold, fold);
    }
};

template <class Value>
using script_name_map = std::map<script_string, Value, script_name_order>;

class VUMO_API script_library {
public:
    // The first holder of a name keeps it, and the built-ins come first.
    explicit script_library(std::span<const user_function_definition> functions = {},
                            std::span<const script_variable> variables = {});
    script_library(const script_library&) = delete;
    script_library& operator=(const script_library&) = delete;

    const script_function* find_script_function(script_view name) const;
    const script_variable* find_script_variable(script_view name) const;

private:
    void register_builtin(const script_function& builtin);
    void register_user_function(const user_function_definition& definition);

    // Owns the texts that the records of user functions refer to.
    std::list<user_function_definition> definitions_;
    script_name_map<script_function> functions_;
    script_name_map<script_variable> variables_;
};
