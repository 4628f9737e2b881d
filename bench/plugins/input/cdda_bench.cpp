// Reading a CD track against a disc image, so that only our own work is measured: a real drive is far slower.
#include "bench/support/benchmark.h"
#include "tests/plugins/input/cdda/cd_fixture.h"

namespace {

constexpr double track_seconds = 60;

double read_track(const wchar_t* correction, int jitter_frames) {
    write_cdda_settings({{L"jitter", correction}});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({track_seconds});
    drive.jitter_frames = jitter_frames;
    started_plugin plugin({drive});
    const std::wstring path = list_disc().at(0).path;
    std::size_t bytes = 0;
    const bench::cost cost = bench::measure_once([&] { bytes = open_track(path).read_all().size(); });
    bench::keep(bytes);
    return cost.wall;
}

} // namespace

BENCHMARK(cd_reading) {
    const double corrected = read_track(L"1", 400);
    bench::report("a minute with jitter correction, against 1/200 of a minute", corrected, track_seconds / 200, 1.0);
    bench::report("the same, against reading without correction", corrected, read_track(L"0", 0));
}
