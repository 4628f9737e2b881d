#include "bench/plugins/input/bare_loops.h"
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/input.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"

#include <psapi.h>

namespace {

double memory_in_use() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize / 1e6;
}

// Returns the megabytes in use at the end of the track.
double play(const std::wstring& file) {
    list_info track{.path = file};
    auto source = core::create_stream(file.c_str(), true);
    auto decoder = core::create_input(source.get(), &track, resolution_int16, 0);
    for (char block[16384]; decoder->read(block, sizeof block) >= 0;) {
    }
    return memory_in_use();
}

std::wstring music_in(const std::wstring& extension, double seconds) {
    kit::sound music = kit::tones({440, 660}, seconds, 0.3);
    const kit::sound hiss = kit::noise(seconds);
    for (std::size_t index = 0; index < music.samples.size(); ++index)
        music.samples[index] += hiss.samples[index] / 16;
    return extension == L"mpc" ? kit::fixtures::mpc(music) : kit::fixtures::encoded(extension, music, {"-strict", -2});
}

} // namespace

// The bare loops of libmpcdec and FFmpeg leave their samples as they come, while ours also interleaves and rounds them.
BENCHMARK(wrapped_codecs) {
    constexpr std::pair<const wchar_t*, void (*)(const std::wstring&)> codecs[] = {
        {L"mp3", bare_mpg123},  {L"ogg", bare_vorbis}, {L"aac", bare_faad},   {L"mpc", bare_musepack},
        {L"flac", bare_ffmpeg}, {L"ac3", bare_ffmpeg}, {L"dts", bare_ffmpeg}, {L"wma", bare_ffmpeg}};
    kit::loaded_libraries libraries;
    for (auto [extension, bare] : codecs) {
        const std::wstring file = music_in(extension, 60);
        bench::report(to_utf8(extension) + ", a minute, against its library's bare loop",
                      bench::measure([&] { play(file); }).cpu, bench::measure([&] { bare(file); }).cpu, 1.15);
    }
}

BENCHMARK(tta_decoder) {
    kit::loaded_libraries libraries;
    const std::wstring file = music_in(L"tta", 300);
    bench::report("five minutes of TTA against ffmpeg", bench::measure([&] { play(file); }).cpu,
                  bench::measure_tool({"ffmpeg", "-v", "error", "-threads", 1, "-i", file, "-f", "null", "-"}).cpu,
                  1.25);
}

BENCHMARK(decoder_memory) {
    kit::loaded_libraries libraries;
    for (const wchar_t* extension : {L"mp3", L"ogg", L"aac", L"m4a", L"mpc", L"flac", L"tta", L"wma"}) {
        const std::wstring brief = music_in(extension, 20), lengthy = music_in(extension, 200);
        const double after_brief = play(brief);
        bench::report(to_utf8(extension) + ", memory after 200 s against 20 s", play(lengthy), after_brief, 1.05, "MB");
    }
}
