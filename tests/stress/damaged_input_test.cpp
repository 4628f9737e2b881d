// A child process reads mutation after mutation of a sample. When it crashes, hangs or takes too much memory, its input
// is kept in build/<preset>/stress/ and another child goes on with the next.
#include "common/core/config_section.h"
#include "tests/kit/crash_report.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/stress/memory_limit.h"
#include "tests/stress/mutation.h"
#include "tests/stress/readers.h"
#include "tests/stress/run_length.h"
#include "tests/stress/samples.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <ws2tcpip.h>

void PrintTo(const sample& printed, std::ostream* out) {
    *out << printed.name;
}

namespace {

constexpr int hang_ms = 10'000;
constexpr int most_faults = 4;

struct progress {
    char sample_name[32];
    std::atomic<int> round;
    int round_count;
};

// The same memory in the test and its children.
progress& shared_progress() {
    static const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(progress), L"mutation progress");
    static void* const view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    return *static_cast<progress*>(view);
}

// Round 0 is the intact sample.
std::string input_of_round(const std::string& intact, int round) {
    std::mt19937 random(stress_seed() * 1'000'000 + round);
    return round == 0 ? intact : mutated(intact, random);
}

// Waiting for the disk, or for a file to be closed, would take most of the time.
BOOL WINAPI skip_flush(HANDLE) {
    return true;
}

void WINAPI skip_sleep(DWORD) {}

INT WSAAPI resolve_loopback_only(const char* host, const char* port, const addrinfo* hints, addrinfo** found) {
    return host == std::string_view("127.0.0.1") ? getaddrinfo(host, port, hints, found) : WSAHOST_NOT_FOUND;
}

// A damaged archive may ask for a password.
void CALLBACK cancel_dialogs(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND window : kit::visible_windows(GetCurrentProcessId()))
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

CHILD_SCRIPT(read_mutations) {
    progress& state = shared_progress();
    const sample& chosen = *std::ranges::find(samples(), state.sample_name, &sample::name);
    const std::string intact = kit::read_file(kit::temp_path(L"intact"));
    config_section(L"vumo_in_archive.dll").write_bool(L"read_tag", true);
    kit::loaded_libraries libraries(kit::stage::initialised);
    limit_allocations();
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&skip_flush));
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "Sleep", reinterpret_cast<void*>(&skip_sleep));
    kit::replace_import(L"vumo_stream_http.dll", L"ws2_32.dll", "getaddrinfo",
                        reinterpret_cast<void*>(&resolve_loopback_only));
    SetTimer(nullptr, 0, 100, cancel_dialogs);
    kit::report_hang(state.round, hang_ms);

    for (; state.round < state.round_count; ++state.round) {
        chosen.use(kit::temp_file(L"input." + chosen.extension, input_of_round(intact, state.round)));
        check_peak_memory();
        if (HasFailure())
            return;
    }
}

bool child_reads_the_rest() {
    const kit::process child = kit::start_child(L"read_mutations");
    WaitForSingleObject(child.handle(), INFINITE);
    return child.exit_code() == 0u;
}

class damaged : public testing::TestWithParam<sample> {};

TEST_P(damaged, input_does_no_harm) {
    const sample& chosen = GetParam();
    const std::string intact = chosen.make_bytes();
    kit::temp_file(L"intact", intact);
    progress& state = shared_progress();
    chosen.name.copy(state.sample_name, sizeof state.sample_name - 1);
    state.round = 0;
    state.round_count = 1 + short_or_long(chosen.mutations / 50, chosen.mutations);

    for (int faults = 0; faults < most_faults && state.round < state.round_count; ++faults) {
        if (child_reads_the_rest())
            break;
        const std::wstring kept = kit::build_path(format_wide(L"stress\\%s-%u-%d.%s", from_utf8(chosen.name),
                                                              stress_seed(), state.round.load(), chosen.extension));
        kit::write_file(kept, input_of_round(intact, state.round));
        ADD_FAILURE() << "fails on " << kit::linux_path(kept);
        ++state.round;
    }
    std::printf("measured: %d mutations of %s\n", state.round - 1, chosen.name.c_str());
}

INSTANTIATE_TEST_SUITE_P(, damaged, testing::ValuesIn(samples()), testing::PrintToStringParamName());

TEST(former_faults, do_no_harm) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::vector<std::wstring> names = kit::names_in(FAULTS_FOLDER);
    ASSERT_FALSE(names.empty());
    for (const std::wstring& name : names) {
        std::printf("%s\n", to_utf8(name).c_str());
        use_tracks(kit::temp_file(name, kit::read_file(FAULTS_FOLDER + name)));
        check_peak_memory();
    }
}

} // namespace
