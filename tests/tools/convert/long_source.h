// A long source: fifteen minutes of noise, made by ffmpeg, since the sound would fill 150 MB in memory. Its conversion
// takes a few seconds: a test that must act while it goes holds it with `held_source`.
#pragma once

#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/tools.h"

#include <cstdint>
#include <string>

inline std::wstring long_source(std::wstring_view name) {
    const std::wstring path = kit::temp_path(name);
    kit::run(
        {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "anoisesrc=d=900:a=0.5", "-ac", "2", "-c:a", "pcm_s16le", path});
    return path;
}

// Holds the reading of one source between its first and its last bytes, so that its conversion is still going whenever
// the test acts on the run, however little time the machine gives the test: a long source alone is converted in
// seconds. The file stream library must be loaded.
class held_source {
public:
    explicit held_source(std::wstring_view name, std::int64_t passed = 1 << 20) {
        kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile",
                            reinterpret_cast<void*>(&kit::held_read));
        kit::held_file = name;
        kit::held_from = passed;
        kit::held_reads_may_go = false;
    }
    ~held_source() { release(); }
    held_source(const held_source&) = delete;
    held_source& operator=(const held_source&) = delete;

    void release() { kit::held_reads_may_go = true; }
};
