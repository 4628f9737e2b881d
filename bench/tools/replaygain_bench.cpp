// Measuring ReplayGain, against ffmpeg's replaygain filter on the same TTA files, in CPU time. The scan leaves alone
// what it could not tag, such as WAV, so the files are of a format that holds tags.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tools/replaygain/replaygain_scan.h"

#include <stdexcept>

namespace {

class quiet_progress final : public scan_progress {
public:
    void on_file(std::size_t, const std::wstring&) override {}
    void on_percent(int, int) override {}
};

void compare_scan(const std::string& what, const std::string& source_filter) {
    kit::loaded_libraries libraries;
    const std::wstring source = kit::temp_path(L"scan.tta");
    kit::run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source_filter, "-ac", "2", "-sample_fmt", "s16",
              "-c:a", "tta", source});
    std::vector<list_info> entries;
    core::add_file(source.c_str(), entries);
    const auto ours = bench::measure_once([&] {
        quiet_progress progress;
        replaygain_scan scan(scan_mode::track, false, L"", entries, progress);
        scan.execute();
        if (scan.written().size() != 1)
            throw std::runtime_error(scan.skipped().empty()
                                         ? "the scan did not measure the file"
                                         : "the scan left the file alone: " + to_utf8(scan.skipped().front().reason));
    });
    const auto ffmpeg = bench::measure_tool(
        {"ffmpeg", "-v", "error", "-threads", "1", "-i", source, "-af", "replaygain", "-f", "null", "-"});
    bench::report(what, ours.cpu, ffmpeg.cpu, 1.0);
}

} // namespace

BENCHMARK(scanning_a_track) {
    compare_scan("ReplayGain of 10 minutes of noise against ffmpeg -af replaygain, CPU", "anoisesrc=d=600:a=0.3");
}

BENCHMARK(scanning_digital_silence) {
    compare_scan("ReplayGain of 10 minutes of digital silence against ffmpeg -af replaygain, CPU",
                 "anullsrc=r=44100:cl=stereo:d=600");
}
