// An add that takes as long as a test wants: with VUMO_TEST_HELD_ADD set to a part of a path, the player's file reader
// waits at every read of that file until the event "VuMo test: add may go" is set.
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "tests/kit/imports.h"

#include <windows.h>

#include <thread>

namespace {

class held_add final : public static_component<app_lifecycle> {
public:
    void on_init() override {
        wchar_t held[MAX_PATH] = {};
        if (!GetEnvironmentVariableW(L"VUMO_TEST_HELD_ADD", held, MAX_PATH))
            return;
        kit::held_file = held;
        kit::held_from = 0;
        kit::held_reads_may_go = false;
        kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile",
                            reinterpret_cast<void*>(&kit::held_read));
        std::thread([] {
            const HANDLE may_go = CreateEventW(nullptr, true, false, L"VuMo test: add may go");
            WaitForSingleObject(may_go, INFINITE);
            kit::held_reads_may_go = true;
        }).detach();
    }
};

static_component_registrar<held_add> held_add_record;

} // namespace
