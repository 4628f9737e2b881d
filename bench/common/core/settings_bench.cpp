#include "bench/support/benchmark.h"
#include "common/core/config_var.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "tests/kit/files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t file_size = 20 << 20;
constexpr int keys_read = 1000;

// A section that the player never asks for, then the sections that it reads, of which one holds a long list.
std::string large_settings() {
    std::string text = "[history]\r\n";
    char line[160];
    for (int number = 0; text.size() < file_size / 2; ++number) {
        std::snprintf(line, sizeof line, "entry%07d=C:\\음악\\가수 %d\\앨범 %d\\노래 %d.mp3\r\n", number, number % 97,
                      number % 31, number);
        text += line;
    }
    text += "[vumo_playback.dll]\r\n";
    for (int number = 0; number < keys_read / 2; number += 2)
        text += "key" + std::to_string(number) + "=" + std::to_string(number) + "\r\n";
    text += "[app]\r\n";
    for (int number = 0; text.size() < file_size; ++number) {
        std::snprintf(line, sizeof line, "recent%07d=C:\\음악\\목록 %d.m3u8\r\n", number, number);
        text += line;
    }
    return text;
}

} // namespace

// As the player starts: a thousand values, half of them missing, in one burst of reads.
BENCHMARK(reading_a_large_settings_file) {
    const std::wstring paths[] = {kit::temp_path(L"a.ini"), kit::temp_path(L"b.ini")};
    const std::string text = large_settings();
    for (const std::wstring& path : paths)
        kit::write_file(path, text);
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    for (int number = 0; number < keys_read / 2; ++number) {
        keys.emplace_back(L"vumo_playback.dll", L"key" + std::to_wstring(number));
        keys.emplace_back(L"app", L"recent" + std::to_wstring(number * 997));
    }

    // Each call reads the other file, which the one before put out of the cache.
    int call = 0;
    const bench::cost ours = bench::measure([&] {
        const config_var file(paths[call++ % 2]);
        const config_read_burst burst;
        for (const auto& [section, key] : keys)
            bench::keep(file.read(section.c_str(), key.c_str()));
    });
    const bench::cost bare = bench::measure([&] { bench::keep(read_file(paths[call++ % 2])); });
    // Most of it is the index of the section of a quarter of a million keys; a look along the lines for each value
    // would cost hundreds of reads.
    bench::report("a thousand values of a 20 MB settings file, against reading the file", ours.wall, bare.wall, 5);
}
