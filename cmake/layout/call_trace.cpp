// Built into every library of the tracing build only: writes the offset of each function of the library the first time
// that it runs, a line each, into the file named after the library in the folder that VUMO_CALL_TRACE names. The
// compiler calls the hooks from every function of every thread, so they touch nothing that is itself traced and
// allocate nothing.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>

namespace {

constexpr unsigned slots = 1 << 17;
std::atomic<void*> seen[slots];
enum class trace_state { unopened, opening, open, not_asked_for };
std::atomic<trace_state> state = trace_state::unopened;
std::atomic_flag writing;
HANDLE file = INVALID_HANDLE_VALUE;
char* base = nullptr;

__attribute__((no_instrument_function)) bool open_trace() {
    auto expected = trace_state::unopened;
    if (state.compare_exchange_strong(expected, trace_state::opening)) {
        wchar_t path[MAX_PATH];
        HMODULE self = nullptr;
        if (GetEnvironmentVariableW(L"VUMO_CALL_TRACE", path, MAX_PATH) &&
            GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCWSTR>(&seen), &self)) {
            wchar_t library[MAX_PATH];
            const DWORD length = GetModuleFileNameW(self, library, MAX_PATH);
            const wchar_t* name = library + length;
            while (name > library && name[-1] != L'\\')
                --name;
            wchar_t trace[2 * MAX_PATH];
            std::swprintf(trace, 2 * MAX_PATH, L"%ls\\%ls.txt", path, name);
            file = CreateFileW(trace, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
            base = reinterpret_cast<char*>(self);
        }
        state = file == INVALID_HANDLE_VALUE ? trace_state::not_asked_for : trace_state::open;
    }
    while (state == trace_state::opening)
        YieldProcessor();
    return state == trace_state::open;
}

} // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void*) {
    if (state == trace_state::not_asked_for || !open_trace())
        return;
    auto slot = (reinterpret_cast<unsigned long long>(function) >> 4) % slots;
    for (void* present = nullptr; !seen[slot].compare_exchange_strong(present, function); present = nullptr) {
        if (present == function)
            return;
        slot = (slot + 1) % slots;
    }
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%llx\n",
                                     static_cast<unsigned long long>(static_cast<char*>(function) - base));
    while (writing.test_and_set())
        YieldProcessor();
    DWORD written = 0;
    WriteFile(file, line, length, &written, nullptr);
    writing.clear();
}

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}
