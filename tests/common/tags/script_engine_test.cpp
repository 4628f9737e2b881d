/*
 * Runs short scripts against a library of user functions and variables and compares the text,
 * error messages included. Each evaluation gets a fresh engine, so nothing carries over.
 */
#include "common/tags/script/script_engine.h"

#include <gtest/gtest.h>

namespace {

script_string evaluate(const script_library& library, script_view text, int context = 1) {
    // The callback knows no name, so a variable can resolve only through the library.
    return script_engine(library, [](script_view) { return std::nullopt; }).evaluate_script(text, context);
}

TEST(script_engine, user_functions_expand_where_they_are_called) {
    // The built-in Upper wins over this one: the first case yields X, not x. The quoted "a" in
    // Pair's body is text, not the parameter.
    const user_function_definition definitions[] = {
        {U"Pair", U"a, b", U"$Join3(a, \"a\", b)"},
        {U"Upper", U"a", U"$Lower(a)"},
        {U"Loop", U"a", U"$Loop(a)"},
    };
    const script_library library(definitions);
    const std::pair<script_view, script_view> cases[] = {
        {U"$pair(Upper(\"x\"), Pair(1,2))!", U"Xa1a2!"},
        {U"$Join2(Pair(1,2),3)", U"1a23"},
        {U"$Pair(1)", U"[파라미터 갯수가 잘못되었습니다: Operator PAIR expects 2 parameters]"},
        {U"$Pair(T(1) 2,3)", U"[문법 에러가 발생하였습니다: 2]"},
        {U"$Loop(1)", U"[순환 반복 에러가 발생되었습니다]"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(evaluate(library, text), expected);
}

TEST(script_engine, a_library_variable_is_seen_in_its_contexts_only) {
    // The scope is a bit mask: bit 2 admits context 2 and shuts out context 1.
    const script_variable variables[] = {{.name = U"v", .value = U"seen", .scope = 1 << 2}};
    const script_library library({}, variables);
    EXPECT_EQ(evaluate(library, U"$T(V)", 2), U"seen");
    EXPECT_EQ(evaluate(library, U"$T(v)", 1), U"[알수 없는 변수 또는 연산자가 발견되었습니다: v]");
}

} // namespace
