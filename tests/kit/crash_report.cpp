#include "tests/kit/crash_report.h"

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kit {
namespace {

constexpr UINT crash_exit_code = 70;

// The launcher adds the function's name to each frame, from the module and the offset.
void print_frame(void* address) {
    HMODULE module;
    char path[MAX_PATH];
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module) ||
        !GetModuleFileNameA(module, path, sizeof path)) {
        std::printf("  frame outside every module, at %p\n", address);
        return;
    }
    auto offset = static_cast<unsigned>(static_cast<char*>(address) - reinterpret_cast<char*>(module));
    std::printf("  frame %s 0x%x\n", std::strrchr(path, '\\') + 1, offset);
}

void print_stack_and_end() {
    void* frames[40];
    const int count = CaptureStackBackTrace(0, std::size(frames), frames, nullptr);
    for (int index = 0; index < count; ++index)
        print_frame(frames[index]);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), crash_exit_code);
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* crash) {
    std::printf("Crashed with exception 0x%08lx:\n", crash->ExceptionRecord->ExceptionCode);
    print_stack_and_end();
    return EXCEPTION_EXECUTE_HANDLER;
}

void on_abort(int) {
    std::printf("Aborted:\n");
    print_stack_and_end();
}

} // namespace

void report_crashes() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    SetUnhandledExceptionFilter(on_unhandled_exception);
    std::signal(SIGABRT, on_abort);
}

} // namespace kit
