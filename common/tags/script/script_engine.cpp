#include "common/tags/script/script_engine.h"

#include "common/tags/script/builtins.h"
#include "common/tags/script/user_function.h"

namespace {

constexpr int deepest_nesting = 256;
// Counted in units of text that one pass may produce, intermediate results included.
constexpr std::size_t work_limit = 1 << 22;
constexpr std::size_t usual_call_length = 16;

bool is_empty_argument(const script_token& token, const script_token& follower) {
    return (token.is(U'(') && follower.is(U',')) || (token.is(U',') && (follower.is(U',') || follower.is(U')')));
}

} // namespace

script_engine::script_engine(const script_library& library, field_lookup fields)
    : library_(library), fields_(std::move(fields)) {}

script_string script_engine::evaluate_script(script_view text, int context) {
    if (text.find(U'$') == script_view::npos)
        return script_string(text);
    context_ = context;
    work_done_ = 0;
    call_list_.reserve(usual_call_length);
    operands_.reserve(usual_call_length);

    script_string output;
    output.reserve(text.size());
    try {
        evaluate_pass(text, output);
    } catch (const script_exception& error) {
        output += format_script_error(error);
    }
    return output;
}

void script_engine::evaluate_pass(script_view text, script_string& output) {
    const std::vector<script_token> tokens = tokenize(text);
    std::size_t literal_start = 0;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (!tokens[at].is(U'$'))
            continue;
        const std::size_t dollar = tokens[at].end - 1;
        if (!is_call_start(tokens, ++at))
            continue;
        output += text.substr(literal_start, dollar - literal_start);

        const auto close = find_matching_paren(tokens, at);
        if (!close)
            throw script_exception{script_error::bad_expression, U"$("};
        call_list_.clear();
        parse_call(script_tokens(tokens).subspan(at, *close - at + 1), 0);
        output += evaluate_call();
        at = *close;
        literal_start = tokens[at].end;
    }
    output += text.substr(literal_start);
}

bool script_engine::is_call_start(script_tokens tokens, std::size_t index) const {
    return index + 1 < tokens.size() && tokens[index + 1].is(U'(') &&
           std::ranges::none_of(tokens[index].text, is_data) && library_.find_script_function(tokens[index].text);
}

void script_engine::parse_call(script_tokens tokens, int depth) {
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const script_token& token = tokens[at];
        const script_token follower = at + 1 < tokens.size() ? tokens[at + 1] : script_token{};
        depth += token.is(U'(') - token.is(U')');
        if (depth > deepest_nesting)
            throw script_exception{script_error::recursion};

        if (is_empty_argument(token, follower)) {
            call_list_.emplace_back();
        } else if (token.is(U'(') || token.is(U')') || token.is(U',')) {
            continue;
        } else if (auto value = value_of(token)) {
            if (follower.is(U'('))
                throw script_exception{script_error::syntax, script_string(token.text) + U" is not a valid operator"};
            charge(*value);
            call_list_.push_back({.value = std::move(*value)});
        } else if (const script_function* function = library_.find_script_function(token.text)) {
            if (!follower.is(U'('))
                throw script_exception{script_error::syntax,
                                       U"Operator " + script_string(function->name) + U" missing parameter list"};
            if (function->is_user_function())
                at = parse_user_call(*function, tokens, at, depth);
            else
                call_list_.push_back({.function = function});
        } else {
            throw script_exception{script_error::unknown_word, script_string(token.text)};
        }
    }
}

// Returns the index of the call's closing parenthesis.
std::size_t script_engine::parse_user_call(const script_function& function, script_tokens tokens, std::size_t index,
                                           int depth) {
    const auto close = find_matching_paren(tokens, index);
    if (!close)
        throw script_exception{script_error::bad_expression, script_string(tokens[index].text)};
    const std::size_t first_argument = index + 2;
    const script_string expansion =
        expand_user_function(function, tokens.subspan(first_argument, *close - first_argument));
    charge(expansion);
    parse_call(tokenize(expansion), depth + 1);
    return *close;
}

std::optional<script_string> script_engine::value_of(const script_token& token) const {
    if (token.quoted)
        return unescape_script_string(token.text);
    if (std::ranges::any_of(token.text, is_data))
        return script_string(token.text);
    if (auto value = get_script_variable(token.text))
        return value;
    if (is_number(token.text))
        return script_string(token.text);
    return std::nullopt;
}

std::optional<script_string> script_engine::get_script_variable(script_view name) const {
    if (const script_variable* variable = library_.find_script_variable(name))
        return variable->is_visible_in(context_) ? std::optional(variable->value) : std::nullopt;
    if (auto field = fields_(name))
        return field;
    const auto found = user_variables_.find(name);
    return found == user_variables_.end() ? std::nullopt : std::optional(found->second);
}

script_string script_engine::evaluate_call() {
    operands_.clear();
    for (auto op = call_list_.rbegin(); op != call_list_.rend(); ++op)
        operands_.push_back(op->function ? call_script_function(*op->function) : std::move(op->value));
    if (operands_.size() > 1)
        throw script_exception{script_error::parameter_count};
    return operands_.empty() ? script_string() : std::move(operands_.back());
}

// Takes the function's arguments off the operand stack, where the first one lies on top.
script_string script_engine::call_script_function(const script_function& function) {
    const std::size_t count = function.param_count == script_function::any_count
                                  ? operands_.size()
                                  : static_cast<std::size_t>(function.param_count);
    if (count > operands_.size())
        throw function.wrong_count();
    const script_arguments arguments = script_arguments(operands_).last(count);
    std::ranges::reverse(arguments);

    script_string result = function.handler(arguments);
    if (function.name == put_function_name)
        user_variables_.insert_or_assign(std::move(arguments[0]), std::move(arguments[1]));
    operands_.resize(operands_.size() - count);
    charge(result);
    return result;
}

void script_engine::charge(script_view text) {
    work_done_ += text.size() + 1;
    if (work_done_ > work_limit)
        throw script_exception{script_error::internal};
}
