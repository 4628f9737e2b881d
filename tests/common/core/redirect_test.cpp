#include <gtest/gtest.h>

#include "common/core/utility.h"
#include "tests/common/core/captured_child.h"
#include "tests/kit/wait.h"

TEST(redirect, feeds_the_child_and_delivers_all_that_it_prints) {
    std::string input;
    for (int number = 0; input.size() < 300'000; ++number)
        input += std::to_string(number);
    captured_child child;
    captured_child sibling;
    ASSERT_TRUE(child.start(L"echo") && sibling.start(L"echo"));

    EXPECT_EQ(child.input_stdin(input.data(), static_cast<int>(input.size())), input.size());
    EXPECT_EQ(child.finish(kit::patience_ms), 7u);

    EXPECT_TRUE(child.output() == input + "end");
    EXPECT_EQ(child.largest_piece, 512);
    EXPECT_EQ(child.errors, L"");
}

TEST(redirect, takes_no_input_once_the_child_has_died_and_opens_again) {
    captured_child child;
    ASSERT_TRUE(child.start(L"echo"));
    ASSERT_TRUE(utility::kill_process(kit::program_path(L"test_child.exe").c_str()));
    EXPECT_TRUE(kit::wait_until([&] { return child.input_stdin("x", 1) == 0; }));

    ASSERT_TRUE(child.start(L"echo"));
    EXPECT_EQ(child.input_stdin("y", 1), 1u);
    EXPECT_TRUE(kit::wait_until([&] { return child.output().ends_with("y"); }));
}

TEST(redirect, reports_a_missing_program) {
    captured_child child;
    EXPECT_FALSE(child.open(L"no_such_program.exe"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(child.errors, L"Redirect console error: 2\r\n");
    EXPECT_EQ(child.input_stdin("x", 1), 0u);
}
