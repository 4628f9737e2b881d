// Evaluates title-format texts: literal text stays, and each $Call(...) is replaced by its value.
//
// An engine belongs to one thread. The variables that one text sets are still there for the next.
#pragma once

#include "common/tags/script/script_library.h"
#include "common/tags/script/script_tokenizer.h"

#include <functional>

class VUMO_API script_engine {
public:
    // The value of a field variable, or nothing for a name that is no field.
    using field_lookup = std::function<std::optional<script_string>(script_view name)>;

    script_engine(const script_library& library, field_lookup fields);

    // Never fails: the output ends in an error text where the evaluation had to stop.
    script_string evaluate_script(script_view text, int context);

private:
    // A function, or else a value. A call is a list of these in prefix order, in which nothing marks where an argument
    // list ends: functions take their arguments by count.
    struct script_op {
        const script_function* function = nullptr;
        script_string value;
    };

    void evaluate_pass(script_view text, script_string& output);
    bool is_call_start(script_tokens tokens, std::size_t index) const;
    void parse_call(script_tokens tokens, int depth);
    std::size_t parse_user_call(const script_function& function, script_tokens tokens, std::size_t index, int depth);
    std::optional<script_string> value_of(const script_token& token) const;
    std::optional<script_string> get_script_variable(script_view name) const;
    script_string evaluate_call();
    script_string call_script_function(const script_function& function);
    void charge(script_view text);

    const script_library& library_;
    field_lookup fields_;
    script_name_map<script_string> user_variables_;
    int context_ = 0;
    std::size_t work_done_ = 0;
    std::vector<script_op> call_list_;
    std::vector<script_string> operands_;
};
