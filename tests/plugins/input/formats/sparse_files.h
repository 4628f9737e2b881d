// Very large files that cost the disk nothing.
#pragma once

#include "tests/kit/files.h"
#include "tests/kit/tools.h"

#include <cstdint>
#include <string>

// A file of `size` bytes, sparse, so that its hole reads as zeros. With `flac`, the metadata of that FLAC file comes
// before the hole, and no frame.
inline std::wstring zeros_after(const std::wstring& name, std::int64_t size, const std::wstring& flac = {}) {
    const std::wstring file = kit::temp_path(name);
    kit::python(R"(
import os
start = b''
if len(sys.argv) > 3:
    data = open(sys.argv[3], 'rb').read()
    end, last = 4, False
    while not last:
        last, length = data[end] & 0x80, int.from_bytes(data[end + 1:end + 4], 'big')
        end += 4 + length
    start = data[:end]
with open(sys.argv[1], 'wb') as out:
    out.write(start)
os.truncate(sys.argv[1], int(sys.argv[2])))",
                flac.empty() ? kit::command{file, std::to_string(size)}
                             : kit::command{file, std::to_string(size), flac});
    return file;
}

// A file of `size` bytes that begins with `start` and goes on with a hole.
inline std::wstring hole_after(const std::wstring& name, std::int64_t size, std::string_view start) {
    const std::wstring file = kit::temp_file(name, start);
    kit::python("import os\nos.truncate(sys.argv[1], int(sys.argv[2]))", {file, std::to_string(size)});
    return file;
}
