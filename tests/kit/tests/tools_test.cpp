/*
 * Checks the environment that a test runs in and the kit's Linux tools, both those that run to
 * their end and those stopped midway.
 */
#include "common/core/core.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

TEST(kit, a_test_runs_under_code_page_949_from_a_directory_of_its_own) {
    kit::loaded_libraries libraries;
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(core::get_common_instance(), path, MAX_PATH);

    EXPECT_EQ(GetACP(), 949u);
    EXPECT_EQ(path, kit::program_path(L"vumo_common.dll"));
}

TEST(kit, linux_tools_get_paths_and_yield_output_and_exit_code) {
    // The explicit length of 5 keeps the null byte, which would otherwise end the string after
    // "a". The spaces, quote and $ in the name show that no shell expands the path.
    auto file = kit::temp_file(L"노래 🎵\\it's $HOME.txt", std::string("a\0\r\nb", 5));

    auto result = kit::run({"sh", "-c", "cat \"$0\"; echo 오류 >&2; exit 3", file});

    EXPECT_EQ(result.output, std::string("a\0\r\nb", 5));
    EXPECT_EQ(result.errors, "오류\n");
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(kit::python("print(sys.argv[1:])", {L"한글", 7, 0.5}), "['한글', '7', '0.5']");
    EXPECT_THROW(kit::output_of({"no-such-tool"}), std::runtime_error);
}

TEST(kit, a_background_tool_runs_until_it_is_stopped) {
    // With exec, sleep replaces the shell under the same process id, so the signal reaches it
    // directly.
    kit::background_tool tool({"sh", "-c", "echo started; exec sleep 100"});
    ASSERT_TRUE(kit::wait_until([&] { return tool.output() == "started\n"; }));
    EXPECT_FALSE(tool.exit_code());

    tool.stop();

    EXPECT_EQ(tool.exit_code(), 128 + 15);
}
