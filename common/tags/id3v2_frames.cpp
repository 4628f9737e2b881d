#include "common/tags/id3v2_frames.h"

#include "common/core/text.h"

#include <id3/tag.h>
#include <id3/writers.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

using frame_name = char* (ID3_FrameInfo::*)(ID3_FrameID);

ID3_FrameID find_frame_kind(std::string_view id, frame_name name_of) {
    ID3_FrameInfo info;
    for (int number = ID3FID_NOFRAME + 1; number <= info.MaxFrameID(); ++number) {
        const auto kind = static_cast<ID3_FrameID>(number);
        if (const char* name = (info.*name_of)(kind); name && name == id)
            return kind;
    }
    return ID3FID_NOFRAME;
}

std::wstring stored_genre(const std::wstring& genre) {
    if (genre.starts_with(L'('))
        return L'(' + genre;
    const std::string name = to_utf8(genre);
    for (int index = 0; index < ID3_NR_OF_V1_GENRES; ++index)
        if (equal_ignoring_case(name, ID3_v1_genre_description[index]))
            return format_wide(L"(%d)", index);
    return genre;
}

// Of comments and lyrics, whose language the player never knows: ISO 639-2's code for an undetermined one.
constexpr char unknown_language[] = "und";

// The encoding byte of a frame. Latin-1 is written only for ASCII, which every reader takes alike.
enum class text_encoding : char { latin1 = 0, utf16 = 1, utf8 = 3 };

void set_text(ID3_Field& field, const std::wstring& text, text_encoding encoding) {
    field.SetEncoding(encoding == text_encoding::utf16 ? ID3TE_UTF16 : ID3TE_ISO8859_1);
    if (encoding != text_encoding::utf16) {
        field.Set(to_utf8(text).c_str());
        return;
    }
    // id3lib holds UTF-16 in big-endian order.
    std::vector<unicode_t> units;
    for (wchar_t unit : text)
        units.push_back(static_cast<unicode_t>(unit << 8 | unit >> 8));
    units.push_back(0);
    field.Set(units.data());
}

// Version 2 names a picture's format in three letters, where version 3 has a MIME type.
bool upgrade_picture(std::string& data) {
    constexpr std::size_t format_offset = 1;
    constexpr std::size_t format_size = 3;
    if (data.size() < format_offset + format_size)
        return false;
    const std::wstring format = lower_case(from_utf8(data.substr(format_offset, format_size).c_str()));
    const std::wstring type = format == L"-->" ? format : L"image/" + (format == L"jpg" ? L"jpeg" : format);
    data.replace(format_offset, format_size, to_utf8(type) + '\0');
    return true;
}

} // namespace

id3v2_frame make_id3v2_frame(const known_field& field, const std::wstring& text, int version) {
    const std::wstring stored = field.frame_id == "TCON" ? stored_genre(text) : text;
    const bool is_ascii = std::ranges::all_of(stored, [](wchar_t unit) { return unit < 0x80; });
    const text_encoding encoding = is_ascii       ? text_encoding::latin1
                                   : version >= 4 ? text_encoding::utf8
                                                  : text_encoding::utf16;
    ID3_Frame frame(find_frame_kind(field.frame_id, &ID3_FrameInfo::LongName));
    frame.GetField(ID3FN_TEXTENC)->Set(encoding == text_encoding::utf16 ? ID3TE_UTF16 : ID3TE_ISO8859_1);
    const bool has_language = field.frame_id == "COMM" || field.frame_id == "USLT";
    if (has_language)
        frame.GetField(ID3FN_LANGUAGE)->Set(unknown_language);
    if (field.frame_id == "TXXX")
        set_text(*frame.GetField(ID3FN_DESCRIPTION), from_utf8(field.name), encoding);
    set_text(*frame.GetField(ID3FN_TEXT), stored, encoding);

    std::ostringstream rendered;
    ID3_OStreamWriter writer(rendered);
    frame.Render(writer);
    constexpr std::size_t frame_header_size = 10;
    std::string data = rendered.str().substr(frame_header_size);
    // id3lib renders UTF-8 as it renders Latin-1, one zero byte ending each text; only the encoding byte differs.
    if (encoding == text_encoding::utf8)
        data[0] = static_cast<char>(text_encoding::utf8);
    // The empty descriptor that follows the language: id3lib leaves out its byte-order mark, which readers require of
    // every UTF-16 text, the empty one included.
    if (has_language && encoding == text_encoding::utf16)
        data.insert(1 + std::strlen(unknown_language), "\xff\xfe");
    return {.id = std::string(field.frame_id_in(version)), .data = std::move(data)};
}

bool upgrade_id3v2_frame(id3v2_frame& frame) {
    // In wide use, though no standard has them.
    constexpr std::pair<std::string_view, std::string_view> unofficial_ids[] = {
        {"TCP", "TCMP"}, {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSP", "TSOP"}, {"TST", "TSOT"},
    };
    for (const auto& [old_id, new_id] : unofficial_ids) {
        if (frame.id == old_id) {
            frame.id = new_id;
            return true;
        }
    }
    const ID3_FrameID kind = find_frame_kind(frame.id, &ID3_FrameInfo::ShortName);
    if (kind == ID3FID_NOFRAME || kind == ID3FID_LINKEDINFO || (kind == ID3FID_PICTURE && !upgrade_picture(frame.data)))
        return false;
    frame.id = ID3_FrameInfo().LongName(kind);
    return !frame.id.empty();
}
