// What the library that gives random commands inside the player shares with the test outside.
#pragma once

#include <windows.h>

#include <atomic>

struct resource_use {
    int handles, threads, windows, drawing_objects, memory_kb, heap_kb;
    // The windows on show, as an index into `command_report::layouts`, or -1 once that is full.
    int layout;
};

struct command_report {
    static constexpr int commands_per_sample = 50;

    std::atomic<bool> wanted;
    std::atomic<int> commands, both_playing, sample_count, controls_used, window_count;
    // The titles of the windows whose controls were used.
    wchar_t windows[40][40];
    // "window|control (id)" of the controls that were used several times and never changed anything that a user could
    // see.
    wchar_t silent_controls[40][80];
    std::atomic<int> silent_count;
    wchar_t last_command[100];
    // The commands before it, oldest first from `commands_logged % std::size(recent_commands)`.
    wchar_t recent_commands[16][100];
    std::atomic<int> commands_logged;
    // The windows on show: each visible window of the player by class, the size of its outline and how many of its
    // controls are visible. The skins hold pictures for what is shown, so the test takes what each layout holds off its
    // samples.
    wchar_t layouts[32][200];
    std::atomic<int> layout_count;
    resource_use samples[2000];
    // Where a walk of a heap went on past all that the heaps could hold, if one did.
    char endless_heap_walk[200];
};

inline command_report& shared_report() {
    static const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(command_report), L"command report");
    static void* const view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    return *static_cast<command_report*>(view);
}
