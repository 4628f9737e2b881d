// A busy disk under the real program, at a test's word: while the event "VuMo test: slow disk" is set, every flush of
// the common library, through which the settings and the lists are saved, takes at least half a second, as flushes
// took on a disk that other programs kept writing to.
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "tests/kit/imports.h"

#include <windows.h>

namespace {

constexpr DWORD flush_ms = 500;

bool disk_is_slow() {
    // Opened anew each time: the test makes the event when it wants the disk slow, after the player has started.
    HANDLE event = OpenEventW(SYNCHRONIZE, false, L"VuMo test: slow disk");
    if (!event)
        return false;
    const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    CloseHandle(event);
    return set;
}

// A disk that is slow already is not made slower.
BOOL WINAPI slow_flush(HANDLE file) {
    const ULONGLONG began = GetTickCount64();
    const BOOL flushed = FlushFileBuffers(file);
    if (const ULONGLONG took = GetTickCount64() - began; took < flush_ms && disk_is_slow())
        Sleep(DWORD(flush_ms - took));
    return flushed;
}

class slow_flush_disk final : public static_component<app_lifecycle> {
public:
    void on_init() override {
        kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                            reinterpret_cast<void*>(&slow_flush));
    }
};

static_component_registrar<slow_flush_disk> slow_flush_disk_record;

} // namespace
