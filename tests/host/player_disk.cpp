// The disk of the player's folder, at a test's word, for its saves at exit. Every write of the common library, through
// which the settings, the playlists and the library are saved, passes here:
// - while the event "VuMo test: disk full" is set, the files of the player's folder have `full_disk_room` bytes of room
//   left, and a write beyond them fails as on a full disk; those of other folders, such as the temporary one, are
//   written as usual;
// - while "VuMo test: writes held" is set, each write of the saves that follow the main window's end waits, as on a
//   disk that has stopped answering;
// - while "VuMo test: settings last" is set, the writes of threads other than the window's, the settings' writer's
//   among them, wait until the window's thread has written to the playlist folder in the exit (2 s at most): the
//   exit's saves in an order that a busy machine may give them, the library and the lists before the settings.
// With VUMO_TEST_CHANGE_LIBRARY set, the library counts as changed from the start, so that the exit stores it.
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/library.h"
#include "tests/kit/imports.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace {

// Fewer bytes than the smallest file that the exit stores there, the library without entries, so that each of its
// saves finds the disk full whichever thread writes first; the first write is cut short rather than refused whole.
constexpr std::int64_t full_disk_room = 16;

std::atomic<bool> quitting = false;
std::atomic<DWORD> window_thread = 0;
std::atomic<bool> lists_written = false;

bool is_set(const wchar_t* name) {
    // Opened anew each time: the test makes the event when it wants it, maybe after the player has started.
    HANDLE event = OpenEventW(SYNCHRONIZE, false, name);
    if (!event)
        return false;
    const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    CloseHandle(event);
    return set;
}

bool is_in_playlist_folder(HANDLE file) {
    std::wstring path(32768, L'\0');
    path.resize(GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0));
    return path.find(L"\\playlist\\") != std::wstring::npos;
}

BOOL WINAPI write_to_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    if (!is_set(L"VuMo test: disk full"))
        return WriteFile(file, data, size, written, position);
    static std::once_flag filled;
    std::call_once(filled, [] {
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        kit::small_folder = program;
        kit::small_folder.resize(kit::small_folder.find_last_of(L'\\') + 1);
        kit::small_disk_room = full_disk_room;
    });
    return kit::write_to_small_folder(file, data, size, written, position);
}

BOOL WINAPI write_to_player_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    while (quitting && is_set(L"VuMo test: writes held"))
        Sleep(10);
    if (GetCurrentThreadId() != window_thread) {
        if (is_set(L"VuMo test: settings last"))
            for (const DWORD since = GetTickCount(); !lists_written && GetTickCount() - since < 2000;)
                Sleep(10);
        return write_to_disk(file, data, size, written, position);
    }
    const BOOL result = write_to_disk(file, data, size, written, position);
    if (quitting && is_in_playlist_folder(file))
        lists_written = true;
    return result;
}

class player_disk final : public static_component<app_lifecycle> {
public:
    void on_init() override {
        window_thread = GetCurrentThreadId();
        kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "WriteFile",
                            reinterpret_cast<void*>(&write_to_player_disk));
    }
    void on_start() override {
        if (GetEnvironmentVariableW(L"VUMO_TEST_CHANGE_LIBRARY", nullptr, 0))
            if (auto store = first_component<library>())
                store->refresh_all();
    }
    // The first of the exit's saves, since the libraries' hooks are called in the order of their names.
    void on_quit() override { quitting = true; }
};

static_component_registrar<player_disk> player_disk_record;

} // namespace
