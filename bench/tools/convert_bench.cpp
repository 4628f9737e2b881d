// Converting WAV to TTA through the converter program, against ffmpeg's own TTA encoder on the same files.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tools/convert/convert_run.h"

#include <chrono>

namespace {

class quiet_progress final : public convert_progress {
public:
    void on_job(std::size_t, const std::wstring&) override {}
    void on_percent(int, int) override {}
};

// Every source goes through core::add_file, which fills the job list. Both benchmarks build the
// settings before the clock starts, so reading the sources into jobs is not part of the figure.
convert_settings tta_settings(const std::vector<std::wstring>& sources, const std::wstring& folder) {
    convert_settings settings;
    settings.encoder_path = kit::program_path(L"vumo_tta.dll");
    settings.encoder_name = L"TTA Encoder";
    settings.folder = folder;
    for (const std::wstring& source : sources)
        core::add_file(source.c_str(), settings.jobs);
    return settings;
}

// A run can end with single jobs failed, so the list of failures is checked as well as the result
// of execute. Without both checks a conversion that wrote little or nothing would be reported as a
// fast one.
void convert(const convert_settings& settings) {
    quiet_progress progress;
    convert_run run(settings, progress);
    if (!run.execute() || !run.failed_jobs().empty())
        throw std::runtime_error("the conversion failed");
}

} // namespace

BENCHMARK(converting_a_long_track) {
    kit::loaded_libraries libraries;
    const std::wstring source = kit::temp_path(L"long.wav");
    // The source lasts 1200 seconds, the 20 minutes named in the report.
    kit::run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "anoisesrc=d=1200:a=0.3", "-ac", "2", "-c:a", "pcm_s16le",
              source});
    const std::wstring folder = kit::temp_folder(L"long");
    const convert_settings settings = tta_settings({source}, folder);
    const auto ours = bench::measure_once([&] { convert(settings); });
    // The tool is run three times into the same file, so -y is needed: without it ffmpeg would not
    // overwrite the output of the run before.
    const auto ffmpeg = bench::measure_tool(
        {"ffmpeg", "-v", "error", "-y", "-threads", "1", "-i", source, "-c:a", "tta", kit::temp_path(L"ffmpeg.tta")});
    bench::report("20 minutes of WAV into TTA against ffmpeg, wall", ours.wall, ffmpeg.wall, 1.5);
}

BENCHMARK(converting_two_hundred_short_tracks) {
    kit::loaded_libraries libraries;
    std::vector<std::wstring> sources;
    // The files are named 0.wav to 199.wav, and the Python script below rebuilds the same names
    // from its own counter, so the two loops must keep the same count and naming. The second
    // argument of the noise differs from file to file.
    for (int index = 0; index < 200; ++index)
        sources.push_back(kit::fixtures::named(L"short\\" + std::to_wstring(index) + L".wav",
                                               kit::fixtures::wav(kit::noise(0.2, index + 1))));
    const std::wstring folder = kit::temp_folder(L"short_out");
    const convert_settings settings = tta_settings(sources, folder);
    const auto ours = bench::measure_once([&] { convert(settings); });
    // With check=True a failing ffmpeg raises an exception that ends the script, so the loop does
    // not go on past a track that was not written.
    std::string script =
        "import subprocess\nfor index in range(200):\n"
        "    subprocess.run(['ffmpeg', '-v', 'error', '-y', '-threads', '1', '-i', sys.argv[1] + '/' + "
        "str(index) + '.wav', '-c:a', 'tta', sys.argv[2] + '/' + str(index) + '.tta'], check=True)\n";
    // The clock covers the start of Python and of 200 ffmpeg processes, while our side converts
    // all the tracks in one run. The limit of 3 is set against that whole sum.
    const auto started = std::chrono::steady_clock::now();
    kit::python(script, {kit::temp_path(L"short"), kit::temp_folder(L"ffmpeg_out")});
    const double ffmpeg = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    bench::report("200 tracks of 0.2 s into TTA against 200 runs of ffmpeg, wall", ours.wall, ffmpeg, 3);
}
