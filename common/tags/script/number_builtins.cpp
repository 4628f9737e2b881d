#include "common/tags/script/builtins.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <random>

namespace {

constexpr char32_t no_result[] = U"???";

script_string truncated(double value) {
    constexpr double largest = 9e18;
    return std::abs(value) <= largest ? script_from_integer(static_cast<long long>(value)) : no_result;
}

script_string add(script_arguments args) {
    double sum = 0;
    for (auto argument = args.rbegin(); argument != args.rend(); ++argument)
        sum += numeric_value(*argument);
    return truncated(sum);
}

script_string subtract(script_arguments args) {
    return truncated(numeric_value(args[0]) - numeric_value(args[1]));
}

script_string multiply(script_arguments args) {
    double product = 1;
    for (auto argument = args.rbegin(); argument != args.rend(); ++argument)
        product *= numeric_value(*argument);
    return truncated(product);
}

script_string divide(script_arguments args) {
    const double divisor = numeric_value(args[1]);
    return divisor == 0 ? no_result : truncated(numeric_value(args[0]) / divisor);
}

script_string modulo(script_arguments args) {
    const double divisor = std::trunc(numeric_value(args[1]));
    return divisor == 0 ? no_result : truncated(std::fmod(std::trunc(numeric_value(args[0])), divisor));
}

script_string maximum(script_arguments args) {
    return args.empty() ? no_result : truncated(numeric_value(*std::ranges::max_element(args, {}, numeric_value)));
}

script_string minimum(script_arguments args) {
    return args.empty() ? no_result : truncated(numeric_value(*std::ranges::min_element(args, {}, numeric_value)));
}

script_string random_between(script_arguments args) {
    constexpr unsigned distinct_draws = 32768;
    const auto [low, high] = std::minmax<long long>({integer_value(args[0]), integer_value(args[1])});
    const long long draw = std::random_device()() % distinct_draws;
    return script_from_integer(low + draw % (high - low + 1));
}

script_string if_else(script_arguments args) {
    return std::move(is_true(args[0]) ? args[1] : args[2]);
}

script_string if_only(script_arguments args) {
    return is_true(args[0]) ? std::move(args[1]) : script_string();
}

script_string any_true(script_arguments args) {
    return script_from_truth(std::ranges::any_of(args, is_true));
}

script_string all_true(script_arguments args) {
    return script_from_truth(std::ranges::all_of(args, is_true));
}

script_string negate(script_arguments args) {
    return script_from_truth(!is_true(args[0]));
}

// Numbers by their value, anything else as case-sensitive text.
std::partial_ordering order(script_arguments args) {
    if (is_number(args[0]) && is_number(args[1]))
        return numeric_value(args[0]) <=> numeric_value(args[1]);
    return plain_text(args[0]) <=> plain_text(args[1]);
}

bool are_equal(script_arguments args) {
    return equal_no_case(args[0], args[1]) || order(args) == 0;
}

script_string equal(script_arguments args) {
    return script_from_truth(are_equal(args));
}

script_string not_equal(script_arguments args) {
    return script_from_truth(!are_equal(args));
}

script_string less(script_arguments args) {
    return script_from_truth(order(args) < 0);
}

script_string greater(script_arguments args) {
    return script_from_truth(order(args) > 0);
}

script_string less_or_equal(script_arguments args) {
    return script_from_truth(order(args) <= 0);
}

script_string greater_or_equal(script_arguments args) {
    return script_from_truth(order(args) >= 0);
}

constexpr int numbered = script_function::numbered_counts;

constexpr script_function table[] = {
    {U"Add", add, numbered, U"x, y", U"Add x and y"},
    {U"Sub", subtract, 2, U"x, y", U"Subtract y from x"},
    {U"Mul", multiply, numbered, U"x, y", U"Multiply x and y"},
    {U"Div", divide, 2, U"x, y", U"Divide x by y"},
    {U"Mod", modulo, 2, U"x, y", U"Mod x by y"},
    {U"Max", maximum, numbered, U"x, y,..."},
    {U"Min", minimum, numbered, U"x, y,..."},
    {U"Rand", random_between, 2, U"x, y", U"Generate a random number between x and y"},
    {U"If", if_else, 3, U"x, A, B", U"If x does not equal 0 or is non-empty, output A, else B"},
    {U"If2", if_only, 2, U"x, A"},
    {U"Or", any_true, numbered, U"x, y", U"If one of x, y is not equal to 0 or is non-empty, output \"1\", else \"0\""},
    {U"And", all_true, numbered, U"x, y",
     U"If both x and y are not equal to 0 and non-empty, output \"1\", else \"0\""},
    {U"Eql", equal, 2, U"x, y", U"If x = y, output \"1\" , else \"0\""},
    {U"NEql", not_equal, 2, U"x, y", U"If x = y, output \"0\" , else \"1\""},
    {U"Not", negate, 1, U"x", U"If x equals 0 or is empty, output \"1\", else \"0\""},
    {U"Less", less, 2, U"x, y", U"If x is less than y, output \"1\", else \"0\""},
    {U"Grtr", greater, 2, U"x, y", U"If x is greater than y, output \"1\", else \"0\""},
    {U"LEql", less_or_equal, 2, U"x, y", U"If x is less than or equal to y, output \"1\", else \"0\""},
    {U"GEql", greater_or_equal, 2, U"x, y", U"If x is greater than or equal to y, output \"1\", else \"0\""},
};

} // namespace

std::span<const script_function> number_builtins() {
    return table;
}
