#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

namespace {

// Takes a system of the cache in the folder, as a run of the 32-bit tests does, and holds it for that many seconds. The
// system is a folder that holds a file of its name, and the name makes its key its own.
constexpr const char* use_a_system = R"(
cd "$(dirname "$1")/../.."
export XDG_CACHE_HOME=$2
source scripts/lib/wine32.sh
kernel_runs_i386() { true; }
eval "make_wine32_system() { mkdir \"\$1\" && touch \"\$1/$3\"; }"
wine32_system || exit
echo "$wine32_folder" >"$2/$3"
exec sleep "$4"
)";

kit::command using_a_system(const std::wstring& cache, const char* name, int seconds) {
    return {"bash", "-c", use_a_system, "bash", LAUNCHER, cache, name, seconds};
}

} // namespace

// A run of the 32-bit tests makes its system anew when its packages differ, as those of another branch's run may; the
// systems of the runs beside it must stay whole until they end.
TEST(wine32_system, a_run_that_makes_its_system_removes_only_those_that_no_run_uses) {
    ASSERT_EQ(kit::output_of({"id", "-u"}), "0\n") << "The 32-bit Wine system is made as root only, as the tests run.";
    const std::wstring cache = kit::temp_path(L"cache");
    const auto system_of = [&](const wchar_t* name) {
        std::string folder = kit::read_file(cache + L"\\" + name);
        return folder.substr(0, folder.find('\n'));
    };
    const auto holds_its_file = [&](const wchar_t* name) {
        return kit::run({"test", "-e", system_of(name) + "/" + to_utf8(name)}).exit_code == 0;
    };

    ASSERT_EQ(kit::run(using_a_system(cache, "ended", 0)).exit_code, 0);
    kit::background_tool using_first(using_a_system(cache, "first", 600));
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(cache + L"\\first"); }));
    EXPECT_FALSE(holds_its_file(L"ended"));

    ASSERT_EQ(kit::run(using_a_system(cache, "second", 0)).exit_code, 0);
    EXPECT_TRUE(holds_its_file(L"first"));
    EXPECT_TRUE(holds_its_file(L"second"));

    using_first.stop();
    ASSERT_EQ(kit::run(using_a_system(cache, "third", 0)).exit_code, 0);
    EXPECT_FALSE(holds_its_file(L"first"));
    EXPECT_FALSE(holds_its_file(L"second"));
    EXPECT_TRUE(holds_its_file(L"third"));
}
