/*
 * Turns the stored bytes of ID3v2 frames into the texts of the known fields. frame_texts cuts a
 * frame into its terminated texts and decodes them by the encoding byte, and frame_text picks the
 * one that counts for that kind of frame. For each known field, read_id3v2_fields takes the first
 * matching frame whose content can be had, and only then puts the date together. read_id3v2_tag
 * does this for a stream, after choosing between a tag at its start and one at its end.
 */
#include "common/tags/id3v2_reader.h"

#include "common/core/text.h"
#include "common/tags/id3v1_genres.h"
#include "common/tags/id3v2_dates.h"
#include "common/tags/stored_ansi.h"

#include <algorithm>
#include <functional>

namespace {

// The order is that of a frame's encoding byte, 0 to 3, which is cast to this type; a larger byte
// decodes to empty text.
enum class text_encoding : unsigned char { ansi, utf16_with_mark, utf16_big_endian, utf8 };

std::wstring from_utf16(std::string_view bytes, bool big_endian) {
    std::wstring text;
    // An odd byte at the end is left out.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const unsigned char first = bytes[at];
        const unsigned char second = bytes[at + 1];
        text += static_cast<wchar_t>(big_endian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

// The terminated texts of a frame, one after the other.
class frame_texts {
public:
    explicit frame_texts(std::string_view content) {
        if (!content.empty()) {
            encoding_ = static_cast<text_encoding>(content.front());
            rest_ = content.substr(1);
        }
    }

    void skip(std::size_t bytes) { rest_.remove_prefix(std::min(bytes, rest_.size())); }
    // In UTF-16 a single byte left over also counts as the end, since it can hold no further text.
    bool at_end() const { return rest_.size() < unit_size(); }

    std::wstring next() {
        // The search moves by whole units: in the UTF-16 bytes 41 00 00 00, steps of one byte
        // would find two zeros at 1, inside the letter.
        const std::string_view terminator("\0\0", unit_size());
        std::size_t length = 0;
        while (length < rest_.size() && !rest_.substr(length).starts_with(terminator))
            length += unit_size();
        const std::string_view bytes = rest_.substr(0, length);
        // Passes the terminator too; where there is none, the skip stops at the end of the
        // content.
        skip(length + unit_size());
        return decode(bytes);
    }

private:
    std::size_t unit_size() const {
        return encoding_ == text_encoding::utf16_with_mark || encoding_ == text_encoding::utf16_big_endian ? 2 : 1;
    }

    std::wstring decode(std::string_view bytes) const {
        switch (encoding_) {
        case text_encoding::ansi:
            return from_stored_ansi(bytes);
        case text_encoding::utf16_with_mark:
            // Anything but FE FF at the front is read as little-endian. The mark becomes the first
            // character and is erased: FF FE 41 00 gives "A".
            return from_utf16(bytes, bytes.starts_with("\xfe\xff")).erase(0, 1);
        case text_encoding::utf16_big_endian:
            return from_utf16(bytes, true);
        case text_encoding::utf8:
            return from_utf8(bytes);
        }
        return {};
    }

    text_encoding encoding_ = text_encoding::ansi;
    std::string_view rest_;
};

// A comment frame's description, the text between its language and its text. A frame of one text holds the comment
// alone, as frame_text reads it.
std::wstring comment_description(std::string_view content) {
    constexpr std::size_t language_size = 3;
    frame_texts texts(content);
    texts.skip(language_size);
    std::wstring description = texts.next();
    return texts.at_end() ? std::wstring() : description;
}

std::wstring frame_text(std::string_view id, std::string_view content) {
    constexpr std::size_t language_size = 3;
    frame_texts texts(content);
    const bool is_comment = id == "COMM" || id == "USLT";
    if (is_comment)
        texts.skip(language_size);
    std::wstring first = texts.next();
    // Here the first text was a description, so the second one is the value.
    if (id == "TXXX" || (is_comment && !texts.at_end()))
        return texts.next();
    return id == "TCON" ? genre_text(first) : first;
}

std::wstring first_text_of(const id3v2_tag& tag, const std::function<bool(const id3v2_frame&)>& holds) {
    // A frame that is compressed or encrypted does not end the search, but one with an empty text
    // does.
    for (const id3v2_frame& frame : tag.frames)
        if (holds(frame))
            if (const auto content = frame_content(frame, tag.version))
                return frame_text(frame.id, *content);
    return {};
}

} // namespace

// "((" stands for a parenthesis. Many programs write the number alone, "17", as version 4 allows.
std::wstring genre_text(const std::wstring& stored) {
    const auto name_of = [](std::wstring_view number) -> std::wstring {
        if (number == L"RX")
            return L"Remix";
        if (number == L"CR")
            return L"Cover";
        return from_utf8(genre_name(parse_int(std::wstring(number)).value_or(-1)));
    };
    // A number that has no name stays as it is stored.
    if (!stored.empty() && std::ranges::all_of(stored, [](wchar_t letter) { return letter >= L'0' && letter <= L'9'; }))
        return name_of(stored).empty() ? stored : name_of(stored);
    if (!stored.starts_with(L'('))
        return stored;
    if (stored.starts_with(L"(("))
        return stored.substr(1);
    const std::size_t close = stored.find(L')');
    if (close == std::wstring::npos)
        return stored;
    // What follows the parenthesis may be a reference itself: "(4)(13)" goes on as "(13)" and ends
    // as the name of genre 13.
    if (close + 1 < stored.size())
        return genre_text(stored.substr(close + 1));
    return name_of(std::wstring_view(stored).substr(1, close - 1));
}

bool is_plain_comment(std::string_view content) {
    return comment_description(content).empty();
}

bool frame_holds_field(const id3v2_frame& frame, int version, const known_field& field) {
    if (frame.id != field.frame_id_in(version))
        return false;
    const auto content = frame_content(frame, version);
    // Fields that share the TXXX frame are told apart by its description, the first text.
    if (frame.id == "TXXX")
        return content && equal_ignoring_case(to_utf8(frame_texts(*content).next()), field.name);
    if (frame.id == "COMM")
        return content && is_plain_comment(*content);
    // Content is not asked for here, so a compressed frame holds its field too: reading passes
    // over it, but removing the field takes it out.
    return true;
}

id3v2_fields read_id3v2_fields(const id3v2_tag& tag) {
    id3v2_fields fields;
    for (const known_field& field : known_fields)
        fields.*field.text =
            first_text_of(tag, [&](const id3v2_frame& frame) { return frame_holds_field(frame, tag.version, field); });
    // Version 3 keeps the day and month apart from the year, in TDAT.
    if (tag.version == 3 && !fields.year.empty())
        fields.year = join_id3v23_date(fields.year,
                                       first_text_of(tag, [](const id3v2_frame& frame) { return frame.id == "TDAT"; }));
    // Comes after the join, so a date from the other version's frame is not combined with TDAT.
    if (fields.year.empty())
        fields.year = first_text_of(
            tag, [&](const id3v2_frame& frame) { return frame.id == other_version_year_frame(tag.version); });
    return fields;
}

std::optional<id3v2_fields> read_id3v2_tag(stream& source) {
    auto tag = load_id3v2_tag(source);
    // Fields are read from version 3 on, so an older tag at the start leaves them to one at the end.
    if (tag && tag->version < 3 && tag->start == 0)
        tag = load_appended_id3v2_tag(source);
    // A tag that is not wholly understood still gives the fields of the frames that were read.
    return tag && tag->version >= 3 ? std::optional(read_id3v2_fields(*tag)) : std::nullopt;
}
