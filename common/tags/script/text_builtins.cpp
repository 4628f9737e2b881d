/*
 * Implements the text functions of the script and lists them in a table that pairs each with its
 * name and argument count. Handlers index their arguments without checking how many there are, so
 * a row's count must cover the highest index its handler reads. Those that can produce very long
 * text check the length before building it. Positions and lengths count UTF-16 units, so a
 * character stored as a surrogate pair counts as two.
 */
#include "common/tags/script/builtins.h"

#include <windows.h>

#include <algorithm>

namespace {

// Negative numbers and texts without a number become 0, so the result can be used as an unsigned
// size.
std::size_t count_value(script_view text) {
    return std::max(integer_value(text), 0);
}

script_string upper(script_arguments args) {
    return make_upper(std::move(args[0]));
}

script_string lower(script_arguments args) {
    return make_lower(std::move(args[0]));
}

script_string left(script_arguments args) {
    // A count beyond the end simply yields the whole text.
    return args[0].substr(0, count_value(args[1]));
}

script_string right(script_arguments args) {
    // For "abcdef" and 2 the cut starts at 4 and gives "ef". The inner minimum keeps a larger
    // count from wrapping the subtraction below zero.
    return args[0].substr(args[0].size() - std::min(count_value(args[1]), args[0].size()));
}

// The count stands before the start.
script_string mid(script_arguments args) {
    const std::size_t start = count_value(args[2]);
    // A start equal to the length gives an empty text. One beyond it would make substr throw a
    // standard exception instead of a script_exception.
    if (start > args[0].size())
        throw script_exception{script_error::internal};
    return args[0].substr(start, count_value(args[1]));
}

script_string replace(script_arguments args) {
    return replace_all(args[0], args[1], args[2]);
}

script_string length(script_arguments args) {
    return script_from_integer(args[0].size());
}

script_string find(script_arguments args) {
    const std::size_t position = find_no_case(args[0], args[1]);
    return position == script_view::npos ? U"-1" : script_from_integer(position);
}

script_string trim(script_arguments args) {
    return script_string(trim_blanks(args[0]));
}

script_string join(script_arguments args) {
    script_string result;
    for (const script_string& argument : args)
        result += argument;
    return result;
}

bool is_word_separator(char32_t unit) {
    // Apostrophes and underscores belong to a word, so "don't" is one word.
    return plain(unit) != L'\'' && plain(unit) != L'_' && !IsCharAlphaNumericW(plain(unit));
}

bool is_bracket(char32_t unit) {
    return plain(unit) == L'[' || plain(unit) == L']';
}

bool is_roman_digit(char32_t unit) {
    return std::wstring_view(L"IVXLCDM").find(plain(unit)) != std::wstring_view::npos;
}

// The word must not be empty, because its first unit is read at once. The caller's search
// guarantees that.
bool keeps_word_whole(script_view word) {
    if (is_bracket(word.front()))
        return true;
    // Only the part before the first bracket decides: "II[Live]" stays whole because "II" is all
    // Roman digits. These count in upper case only, so "mix" is shortened while "MIX" is not.
    const script_view head(word.begin(), std::ranges::find_if(word, is_bracket));
    return std::ranges::all_of(head, is_roman_digit) || equal_no_case(head, U"RPG") ||
           std::ranges::all_of(head, is_digit);
}

script_string abbreviate(script_arguments args) {
    // Brackets separate words elsewhere but stay inside them here, so that the test above can see
    // them.
    const auto ends_word = [](char32_t unit) { return is_word_separator(unit) && !is_bracket(unit); };
    const script_view text = args[0];
    script_string result;
    // "Final Fantasy VII" gives "F", "F" and "VII", joined to "FFVII". Separators are left out of
    // the result.
    for (auto start = text.begin(); (start = std::find_if_not(start, text.end(), ends_word)) != text.end();) {
        const script_view word(start, std::find_if(start, text.end(), ends_word));
        result += keeps_word_whole(word) ? word : word.substr(0, 1);
        start += word.size();
    }
    return result;
}

script_string capitalize(script_arguments args) {
    bool starts_word = true;
    // Works in place, and each unit decides whether the next one starts a word: "DON'T stop"
    // becomes "Don't Stop".
    for (char32_t& unit : args[0]) {
        unit = starts_word ? upper_unit(unit) : lower_unit(unit);
        starts_word = is_word_separator(unit);
    }
    return std::move(args[0]);
}

script_string longest(script_arguments args) {
    script_view choice;
    // Among equally long arguments the last wins, because the comparison accepts equal sizes.
    for (const script_string& argument : args)
        if (argument.size() >= choice.size())
            choice = argument;
    return script_string(choice);
}

// An empty argument rules out those after it, and is the result only when it is the first.
script_string shortest(script_arguments args) {
    script_view choice;
    // Runs from last to first, and an empty choice gives way to whatever precedes it. For "abc",
    // "", "x" the choice goes "x", "", "abc". Among equally short arguments the later one stays.
    for (auto argument = args.rbegin(); argument != args.rend(); ++argument)
        if (choice.empty() || argument->size() < choice.size())
            choice = *argument;
    return script_string(choice);
}

script_string fill(script_arguments args) {
    // An empty text sets the count to 0, which spares a loop of up to two billion rounds that add
    // nothing.
    const std::size_t count = args[0].empty() ? 0 : count_value(args[1]);
    // The product is formed in 64 bits and checked before the first unit is appended.
    check_text_length(std::uint64_t{count} * args[0].size());
    script_string result;
    for (std::size_t i = 0; i < count; ++i)
        result += args[0];
    return result;
}

script_string pad_number(script_arguments args) {
    const script_string digits = script_from_integer(count_value(args[0]));
    // The width is never less than the number of digits, or the subtraction below would wrap. 7
    // with width 3 gives "007", and 1234 with width 2 stays "1234".
    const std::size_t width = std::max(count_value(args[1]), digits.size());
    check_text_length(width);
    return script_string(width - digits.size(), U'0') + digits;
}

constexpr int numbered = script_function::numbered_counts;

// Rows marked numbered are registered under several names, and rows without parameter or help text
// leave those views empty.
constexpr script_function table[] = {
    {U"Upper", upper, 1, U"Text", U"Convert \"Text\" to upper case"},
    {U"Lower", lower, 1, U"Text", U"Convert \"Text\" to lower case"},
    {U"Left", left, 2, U"Text, n", U"Leftmost 'n' characters of \"Text\""},
    {U"Right", right, 2, U"Text, n", U"Rightmost 'n' characters of \"Text\""},
    {U"Mid", mid, 3, U"Text, i, n", U"First 'i' characters of \"Text\", starting at character 'n'"},
    {U"Repl", replace, 3, U"Text, t1, t2",
     U"Replace all occurances of \"t1\" in \"Text\" with \"t2\" (case insensitive)"},
    {U"Len", length, 1, U"Text", U"Text Length"},
    {U"Find", find, 2, U"t1, t2",
     U"Find text \"t2\" in text \"t1\". Returns position of t2 in t1 (starting at 0), else -1."},
    {U"Trim", trim, 1},
    {U"Join", join, numbered, U"t1, t2", U"Concatenate text \"t1\" and \"t2\""},
    {U"Abbr", abbreviate, 1, U"t1"},
    {U"Caps", capitalize, 1, U"t1"},
    {U"Longest", longest, numbered, U"t1,..."},
    {U"Shortest", shortest, numbered, U"t1,..."},
    {U"Fill", fill, 2},
    {U"Num", pad_number, 2},
};

} // namespace

std::span<const script_function> text_builtins() {
    return table;
}
