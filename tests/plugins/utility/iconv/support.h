// Tags and sheets in legacy charsets, built byte by byte, and the Linux iconv that judges how they read.
#pragma once

#include "tests/kit/files.h"
#include "tests/kit/tools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace legacy {

// The bytes of a UTF-8 text in another charset, as Python's codecs write them.
inline std::string encoded(const std::string& utf8, const char* charset) {
    return kit::python("sys.stdout.buffer.write(sys.argv[1].encode(sys.argv[2]))", {utf8, charset});
}

// How the Linux iconv reads bytes of a charset.
inline std::wstring as_iconv_reads(const std::string& bytes, const char* charset) {
    const std::wstring file = kit::unique_temp_path(L"txt");
    kit::write_file(file, bytes);
    const std::string utf8 = kit::output_of({"iconv", "-f", charset, "-t", "UTF-8", file});
    std::wstring text;
    for (std::size_t at = 0; at < utf8.size();) { // a small UTF-8 reader, apart from ours
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            code = code << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (code >= 0x10000) {
            text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(code);
        }
    }
    return text;
}

inline std::string big_endian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string syncsafe(std::uint32_t value) {
    return {char(value >> 21 & 0x7F), char(value >> 14 & 0x7F), char(value >> 7 & 0x7F), char(value & 0x7F)};
}

// A frame of an ID3v2.3 tag, or of version 4 with syncsafe sizes.
inline std::string frame(const std::string& id, const std::string& body, int version = 3, char flags = 0) {
    return id + (version >= 4 ? syncsafe(body.size()) : big_endian(body.size())) + '\0' + flags + body;
}

inline std::string text_frame(const std::string& id, char encoding, const std::string& text, int version = 3) {
    return frame(id, std::string(1, encoding) + text, version);
}

inline std::string id3_tag(const std::string& frames, int version = 3, char flags = 0) {
    return std::string("ID3") + char(version) + '\0' + flags + syncsafe(frames.size()) + frames;
}

// Some bytes after the tag, for a file that looks like audio.
inline const std::string audio_bytes(4000, '\x55');

} // namespace legacy
