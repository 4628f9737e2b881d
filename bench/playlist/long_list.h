// A stored playlist of any length, with entries like those of a real collection.
#pragma once

#include "bench/support/benchmark.h"
#include "common/core/config_section.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"

// Stores a list as an earlier run would have, behind an empty one that is on show at the start. Returns its file.
inline std::wstring store_list(int size) {
    std::wstring file = kit::program_path(L"playlist\\long.vpl");
    kit::write_file(file, "");
    kit::python(bench::made_up_tracks + R"(
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    out.write('<?xml version="1.0"?>\n<playlist>\n')
    for n, artist, album, title in tracks(int(sys.argv[2])):
        out.write(f'  <file path="D:\\Music\\{artist}\\{album}\\{title}.mp3" subtrack="0" display="{artist} - {title}"'
                  f' time="215.360000" channel="2" bitrate="320" samplerate="44100" artist="{artist}" title="{title}"'
                  f' track="{n % 12 + 1}" album="{album}" genre="Rock" date="1999" track_gain="-6.500000"'
                  f' track_peak="0.980000" album_gain="-7.100000" album_peak="1.000000"/>\n')
    out.write('</playlist>\n'))",
                {file, size});
    config_section settings(L"playlist");
    settings.write(L"playlist0", L"empty");
    settings.write(L"playlist1", L"long");
    return file;
}
