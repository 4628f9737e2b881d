/*
 * Turns a crash, an abort or a hang into printed stacks and a fixed exit code. report_crashes()
 * installs the handlers, which print the stack of the thread they run on and end the process.
 * report_hang() starts a watching thread that, once progress stops, suspends the other threads in
 * turn and walks their stacks from their saved registers. Both ways print through print_frame(),
 * as a module and an offset.
 */
#include "tests/kit/crash_report.h"

#include "common/core/handles.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <tlhelp32.h>

namespace kit {
namespace {

constexpr UINT crash_exit_code = 70;

// The launcher adds the function's name to each frame, from the module and the offset.
void print_frame(void* address) {
    HMODULE module;
    char path[MAX_PATH];
    // Finds the module that contains the address. Its reference count stays as it was, so there is
    // nothing to release.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module) ||
        !GetModuleFileNameA(module, path, sizeof path)) {
        std::printf("  frame outside every module, at %p\n", address);
        return;
    }
    // Counted from the module's base, the offset is the same wherever the module was loaded:
    // 0x10001234 in a module at 0x10000000 gives 0x1234.
    auto offset = static_cast<unsigned>(static_cast<char*>(address) - reinterpret_cast<char*>(module));
    std::printf("  frame %s 0x%x\n", std::strrchr(path, '\\') + 1, offset);
}

void print_stack_and_end() {
    void* frames[40];
    const int count = CaptureStackBackTrace(0, std::size(frames), frames, nullptr);
    for (int index = 0; index < count; ++index)
        print_frame(frames[index]);
    // TerminateProcess skips the C runtime's own flushing at exit, so without this the buffered
    // report would be lost.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), crash_exit_code);
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* crash) {
    std::printf("Crashed with exception 0x%08lx:\n", crash->ExceptionRecord->ExceptionCode);
#ifndef _WIN64
    // In 32 bits the faulting function has no return address in the chain of frames that the walk follows.
    print_frame(crash->ExceptionRecord->ExceptionAddress);
#endif
    print_stack_and_end();
    return EXCEPTION_EXECUTE_HANDLER;
}

bool is_system_code(void* address) {
    HMODULE module;
    char path[MAX_PATH];
    // The comparison covers the 11 characters of the prefix and ignores case. An address outside
    // every module counts as not the system's, so a jump to a bad address is still reported.
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<const char*>(address), &module) &&
           GetModuleFileNameA(module, path, sizeof path) && _strnicmp(path, "C:\\windows\\", 11) == 0;
}

// The system swallows a crash in a timer or window procedure, so it is caught on its way there.
LONG WINAPI on_first_chance(EXCEPTION_POINTERS* crash) {
    const DWORD code = crash->ExceptionRecord->ExceptionCode;
    // This handler sees exceptions before their own handlers do, C++ ones included, so other codes
    // must pass on untouched.
    const bool is_fault = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
                          code == EXCEPTION_INT_DIVIDE_BY_ZERO;
    return is_fault && !is_system_code(crash->ExceptionRecord->ExceptionAddress) ? on_unhandled_exception(crash)
                                                                                 : EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) {
    std::printf("Aborted:\n");
    print_stack_and_end();
}

#ifdef _WIN64
// Unwinds through the tables that every 64-bit function has.
void print_frames(CONTEXT& context) {
    for (int depth = 0; depth < 40 && context.Rip != 0; ++depth) {
        print_frame(reinterpret_cast<void*>(context.Rip));
        DWORD64 image, frame;
        void* handler_data;
        if (auto* function = RtlLookupFunctionEntry(context.Rip, &image, nullptr)) {
            RtlVirtualUnwind(0, image, context.Rip, function, &context, &handler_data, &frame, nullptr);
        } else if (depth == 0) {
            // A function without a table entry is a leaf that leaves the stack pointer alone, so
            // its return address lies on top of the stack. Only the innermost frame can be one,
            // since a leaf calls nothing; further out, a missing entry ends the walk.
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += sizeof context.Rip;
        } else {
            break;
        }
    }
}
#else
// Follows the chain of frame pointers, which code built without optimisation always keeps; the walk ends where the
// chain leaves the thread's stack.
void print_frames(const CONTEXT& context) {
    print_frame(reinterpret_cast<void*>(context.Eip));
    MEMORY_BASIC_INFORMATION stack;
    if (!VirtualQuery(reinterpret_cast<void*>(context.Esp), &stack, sizeof stack))
        return;
    const auto stack_end = reinterpret_cast<DWORD>(stack.BaseAddress) + stack.RegionSize;
    for (DWORD frame = context.Ebp, depth = 1; depth < 40; ++depth) {
        // Checked before reading, because code that uses the register for something else leaves a
        // value there that is no frame.
        if (frame < context.Esp || frame % sizeof(DWORD) != 0 || frame + 2 * sizeof(DWORD) > stack_end)
            break;
        // The first word is the caller's frame pointer, the second the return address.
        const auto* links = reinterpret_cast<const DWORD*>(frame);
        if (links[1] == 0)
            break;
        print_frame(reinterpret_cast<void*>(links[1]));
        // Callers' frames lie at higher addresses; a link that does not rise could send the walk
        // in circles.
        if (links[0] <= frame)
            break;
        frame = links[0];
    }
}
#endif

void print_stack_of(DWORD thread_id) {
    const unique_handle thread(OpenThread(THREAD_ALL_ACCESS, false, thread_id));
    // The flags must be set beforehand: they tell GetThreadContext which registers to fetch.
    CONTEXT context{.ContextFlags = CONTEXT_FULL};
    // The registers hold still only while the thread is suspended. A thread that ended after the
    // snapshot fails here and is passed over.
    if (SuspendThread(thread.get()) == DWORD(-1) || !GetThreadContext(thread.get(), &context))
        return;
    std::printf("Thread %lu:\n", thread_id);
    print_frames(context);
    ResumeThread(thread.get());
}

void print_other_stacks() {
    // The snapshot lists the threads of the whole system, hence the check of the owner below. The
    // calling thread is left out, as it would suspend itself.
    const unique_handle threads(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{.dwSize = sizeof thread};
    for (bool more = Thread32First(threads.get(), &thread); more; more = Thread32Next(threads.get(), &thread))
        if (thread.th32OwnerProcessID == GetCurrentProcessId() && thread.th32ThreadID != GetCurrentThreadId())
            print_stack_of(thread.th32ThreadID);
}

} // namespace

void report_hang(const std::atomic<int>& progress, int patience_ms) {
    // The detached thread keeps a reference to `progress`, which must therefore outlive it.
    std::thread([&progress, patience_ms] {
        // Starting one off guarantees a first wait. With progress at 5, `seen` goes from 4 to 5;
        // if it is still 5 after the wait, the loop ends, while a 6 earns another wait.
        for (int seen = progress - 1; std::exchange(seen, progress) != progress;)
            Sleep(patience_ms);
        std::printf("Hangs:\n");
        print_other_stacks();
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), crash_exit_code);
    }).detach();
}

void report_crashes() {
    // Error boxes would wait for a click and hold up the process; with them off, a failure goes on
    // to the handlers below.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    SetUnhandledExceptionFilter(on_unhandled_exception);
    AddVectoredExceptionHandler(false, on_first_chance);
    std::signal(SIGABRT, on_abort);
}

} // namespace kit
