// Ten minutes on the air through the internal server, with one listener: the engine's queues and the memory of this
// process and of the server must be as large in the last minute as in the first.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <winsock2.h>

#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr int minutes = 10;

// Wine leaves the private bytes of a process at 0.
std::size_t working_set(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(process, &counters, sizeof counters);
    return counters.WorkingSetSize;
}

std::size_t queued_bytes() {
    auto_sync hold(engine.lock);
    std::size_t total = 0;
    for (const auto& fifo : engine.fifos)
        total += fifo->size();
    return total;
}

struct series {
    std::vector<double> values;
    double mean(std::size_t from, std::size_t count) const {
        return std::accumulate(values.begin() + from, values.begin() + from + count, 0.0) / count;
    }
};

BENCHMARK(ten_minutes_on_the_air_keep_queues_and_memory_flat) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 0;
        s.cast_address = L"127.0.0.1";
        s.cast_port = kit::free_port();
        s.cast_password = L"bench-secret";
        s.cast_mount = L"live.mp3";
    });
    kit::ship_internal_server_settings();

    std::vector<list_info> tracks;
    (void)core::add_file(kit::fixtures::named(L"Sunrise.wav", kit::fixtures::wav(kit::tone(441, 60))).c_str(), tracks);
    auto& player = *core::get_player(true);
    player.play(tracks.at(0));
    (void)kit::wait_until([&] { return player.get_position() > 0.3; });

    sessions().set_kind(session_kind::cast);
    sessions().prepare();
    sessions().set_capture_type(settings.get().capture_type);
    sessions().open();
    sessions().set_voice(false);
    sessions().set_capture_method(0);
    if (!sessions().start()) {
        std::printf("  the broadcast does not start: %ls\n", take_messages().c_str());
        return;
    }
    DWORD server_id = 0;
    GetWindowThreadProcessId(FindWindowW(L"VuMo Cast Server", L"VuMo Cast Server"), &server_id);
    const HANDLE server = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, server_id);

    std::atomic<std::uint64_t> heard = 0;
    auto listener = kit::connection::to_port(settings.get().cast_port);
    listener.send("GET /live.mp3 HTTP/1.0\r\n\r\n");
    listener.read_request();
    std::thread reader([&] {
        std::string piece;
        while (!(piece = listener.read(4096)).empty())
            heard += piece.size();
    });

    // The queues are looked at ten times a second, for they rise and fall with every block; the memory once.
    series queues, own_memory, server_memory;
    for (int second = 0; second < minutes * 60; ++second) {
        // The player plays its minute again whenever it ends.
        if (!player.is_playing())
            player.play(tracks.at(0));
        for (int tenth = 0; tenth < 10; ++tenth) {
            kit::pump_for(100);
            queues.values.push_back(static_cast<double>(queued_bytes()));
        }
        own_memory.values.push_back(static_cast<double>(working_set(GetCurrentProcess())));
        server_memory.values.push_back(static_cast<double>(working_set(server)));
    }
    const std::uint64_t sent = status.bytes_sent;
    sessions().stop();
    sessions().close();
    player.stop(stop_reason::command);
    listener.shut_down();
    reader.join();
    CloseHandle(server);

    const std::size_t last = own_memory.values.size() - 60;
    for (int minute = 0; minute < minutes; ++minute)
        std::printf("  minute %2d: queues %6.0f B, player %5.1f MB, server %5.1f MB\n", minute + 1,
                    queues.mean(minute * 600, 600), own_memory.mean(minute * 60, 60) / 1e6,
                    server_memory.mean(minute * 60, 60) / 1e6);
    std::printf("  sent %llu bytes, the listener got %llu, messages \"%ls\"\n", static_cast<unsigned long long>(sent),
                static_cast<unsigned long long>(heard.load()), take_messages().c_str());
    bench::report("engine queues, mean of the last minute against the first", queues.mean(last * 10, 600),
                  queues.mean(0, 600), 1.5, "B");
    bench::report("working set of the player, last minute against the first", own_memory.mean(last, 60),
                  own_memory.mean(0, 60), 1.1, "B");
    bench::report("working set of the server, last minute against the first", server_memory.mean(last, 60),
                  server_memory.mean(0, 60), 1.1, "B");
}

} // namespace
