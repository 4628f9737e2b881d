// User functions are macros: a call is replaced by the function's body before anything is evaluated.
#pragma once

#include "common/tags/script/script_function.h"
#include "common/tags/script/script_tokenizer.h"

std::vector<script_view> formal_names(script_view params_text);

// The function's body with the arguments, given as the tokens between the call's parentheses, in place of its
// parameters.
script_string expand_user_function(const script_function& function, script_tokens argument_tokens);
