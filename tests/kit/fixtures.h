// Files made by independent tools. Each function returns the path of a new file in the temporary folder.
#pragma once

#include "tests/kit/audio.h"
#include "tests/kit/tools.h"

#include <utility>

namespace kit {

// Names and values in UTF-8; a name may repeat.
using fields = std::vector<std::pair<std::string, std::string>>;

namespace fixtures {

// One second of 440 Hz on the left and 1000 Hz on the right.
sound default_sound();

// What ffmpeg writes for the extension and output options, without a tag of its own making where it can:
// `encoded(L"m4a", source, {"-aac_pns", 0})`, `encoded(L"wav", source, {"-c:a", "pcm_s24le"})`. It reads 16 bits.
std::wstring encoded(std::wstring_view extension, const sound& source = default_sound(), const command& options = {});

// 16 bits, with the plain 44-byte header.
std::wstring wav(const sound& source = default_sound());
// LAME at 128 kbit/s, without an info frame or a tag.
std::wstring mp3(const sound& source = default_sound());
// By oggenc; each file gets a serial number of its own, so files can be chained by joining their bytes.
std::wstring ogg(const fields& comments = {}, const sound& source = default_sound());
// Stream version 8, by mpcenc.
std::wstring mpc(const sound& source = default_sound());
// By zip: each member's name in the archive, and the file that gives its bytes.
std::wstring zip(const std::vector<std::pair<std::wstring, std::wstring>>& members);

// Moves a fixture to `name` in the temporary folder: `named(L"앨범\\01.ogg", ogg())`.
std::wstring named(std::wstring_view name, const std::wstring& fixture);

} // namespace fixtures
} // namespace kit
