// A source long enough that a conversion of it is still going whenever a test acts on the run: fifteen minutes of
// noise, made by ffmpeg, since the sound would fill 150 MB in memory.
#pragma once

#include "tests/kit/files.h"
#include "tests/kit/tools.h"

#include <string>

inline std::wstring long_source(std::wstring_view name) {
    const std::wstring path = kit::temp_path(name);
    kit::run(
        {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "anoisesrc=d=900:a=0.5", "-ac", "2", "-c:a", "pcm_s16le", path});
    return path;
}
