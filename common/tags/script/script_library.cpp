/*
 * Fills two name tables in the constructor and afterwards only looks names up in them. Insertion
 * never overwrites an entry, so the order of registration decides who owns a name: noChar comes
 * before the caller's variables, and the built-ins before the user functions. Lookups return
 * pointers into the maps, valid as long as the library lives.
 */
#include "common/tags/script/script_library.h"

#include "common/tags/script/builtins.h"
#include "common/tags/script/user_function.h"

script_library::script_library(std::span<const user_function_definition> functions,
                               std::span<const script_variable> variables) {
    variables_.emplace(U"noChar", script_variable{U"noChar", U"Empty text (length = 0)"});
    for (const script_variable& variable : variables)
        variables_.emplace(variable.name, variable);

    for (auto table : {text_builtins(), number_builtins(), file_builtins(), variable_builtins()})
        for (const script_function& builtin : table)
            register_builtin(builtin);
    for (const user_function_definition& definition : functions)
        register_user_function(definition);
}

const script_function* script_library::find_script_function(script_view name) const {
    const auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : &found->second;
}

const script_variable* script_library::find_script_variable(script_view name) const {
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : &found->second;
}

void script_library::register_builtin(const script_function& builtin) {
    if (builtin.param_count != script_function::numbered_counts) {
        functions_.emplace(builtin.name, builtin);
        return;
    }
    // Join, for example, is entered as Join with any count, then as Join2, Join3 and Join4.
    for (int count : {script_function::any_count, 2, 3, 4}) {
        script_string name(builtin.name);
        if (count != script_function::any_count)
            name += script_from_integer(count);
        const auto [entry, added] = functions_.emplace(name, builtin);
        // Only a new entry is adjusted. Its name must view the map's own key, since the local
        // string dies with this iteration.
        if (added) {
            entry->second.name = entry->first;
            entry->second.param_count = count;
        }
    }
}

void script_library::register_user_function(const user_function_definition& definition) {
    // List elements never move, so the views taken from this copy survive later additions.
    user_function_definition& kept = definitions_.emplace_back(definition);
    kept.name = make_upper(kept.name);
    // The handler stays null, which marks a user function. Parameters "a, b" give a count of 2.
    functions_.emplace(kept.name,
                       script_function{.name = kept.name,
                                       .param_count = static_cast<int>(formal_names(kept.params_text).size()),
                                       .params_text = kept.params_text,
                                       .help_text = U"<!--user func-->",
                                       .body_text = kept.body_text});
}
