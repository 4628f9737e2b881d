/*
 * Finds an ID3v2 tag at the start or the end of a stream, loads it whole, steps over an extended
 * header and walks the frames. A frame's first body byte names its encoding, and only encoding 0
 * goes through the caller's charset. Fields are filled by the first frame that can be decoded.
 * Date and genre are finished after the walk, because the date may be spread over several frames
 * and the genre needs translating.
 */
#include "plugins/utility/vumo_iconv/id3v2_charset_reader.h"

#include "common/core/byte_reader.h"
#include "common/core/text.h"
#include "common/tags/id3v2_dates.h"
#include "common/tags/id3v2_reader.h"
#include "common/tags/stream_bytes.h"
#include "plugins/utility/vumo_iconv/legacy_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Serves for the tag header, the footer at the end of a stream and the header of a frame, which
// all take ten bytes.
constexpr std::size_t header_size = 10;

struct text_frame {
    std::string_view id;
    id3v2_text_record::field field;
};

// Frames that hold nothing but an encoding byte and a text. Those with a description, and the
// dates, are handled in read_frame before this table is searched.
constexpr text_frame text_frames[] = {
    {"TIT2", id3v2_text_record::title},           {"TPE1", id3v2_text_record::artist},
    {"TALB", id3v2_text_record::album},           {"TRCK", id3v2_text_record::track},
    {"TCON", id3v2_text_record::genre},           {"TCOM", id3v2_text_record::composer},
    {"TOPE", id3v2_text_record::first_performer}, {"TCOP", id3v2_text_record::rights},
    {"TENC", id3v2_text_record::encoded_by},
};

struct gain_description {
    std::string_view name;
    id3v2_text_record::field field;
};

constexpr gain_description gain_descriptions[] = {
    {"replaygain_track_gain", id3v2_text_record::track_gain},
    {"replaygain_track_peak", id3v2_text_record::track_peak},
    {"replaygain_album_gain", id3v2_text_record::album_gain},
    {"replaygain_album_peak", id3v2_text_record::album_peak},
};

// Four bytes carry seven bits each, highest first: 00 00 02 01 is 2 * 128 + 1 = 257.
std::uint32_t syncsafe(byte_reader& in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 7 | (in.u8() & 0x7F);
    return value;
}

// Returns fewer bytes than asked when the stream ends early, and none when the seek fails, so
// callers have to check the size.
std::string read_at(stream& source, std::int64_t position, std::size_t count) {
    std::string bytes(count, '\0');
    if (source.seek(position, SEEK_SET) != 0)
        return {};
    std::size_t done = 0;
    while (done < count) {
        const int got = source.read(bytes.data() + done, static_cast<int>(count - done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// Drops every zero byte that follows 0xFF; the freed tail is zeroed, so the size stays.
void undo_unsynchronisation(std::span<char> bytes) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        // FF 00 00 41 becomes FF 00 41 00: only the zero right after FF goes. Writing never
        // overtakes reading, so the byte before is still the original one when it is tested. In a
        // whole tag the zeroed tail looks like padding, where the frame walk stops.
        if (byte == '\0' && at > 0 && static_cast<unsigned char>(bytes[at - 1]) == 0xFF)
            continue;
        bytes[kept++] = byte;
    }
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(), '\0');
}

bool is_wide(int encoding) {
    return encoding == 1 || encoding == 2;
}

// The text of one encoding, up to its terminator. Nullopt for an encoding this reader does not know.
std::optional<std::wstring> decode(int encoding, std::string_view bytes, const legacy_text& legacy) {
    switch (encoding) {
    case 0:
        return legacy.decode(bytes);
    case 3:
        return from_utf8(bytes.substr(0, bytes.find('\0')));
    case 1:
    case 2: {
        bool big_endian = encoding == 2;
        std::size_t at = 0;
        // The first two bytes are used up as the byte order mark, and FE FF selects big endian. A
        // description and its text are decoded separately, so each brings its own mark.
        if (encoding == 1 && bytes.size() >= 2) {
            big_endian = static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF;
            at = 2;
        }
        std::wstring text;
        // A single byte left over at the end is ignored.
        for (; at + 1 < bytes.size(); at += 2) {
            const auto first = static_cast<unsigned char>(bytes[at]),
                       second = static_cast<unsigned char>(bytes[at + 1]);
            // The bytes AC 00 are U+AC00 in big endian and U+00AC in little endian.
            const wchar_t unit = static_cast<wchar_t>(big_endian ? first << 8 | second : second << 8 | first);
            if (unit == 0)
                break;
            text += unit;
        }
        return text;
    }
    default:
        return std::nullopt;
    }
}

// Where a description that starts at `from` ends, and where the text after its terminator begins.
std::pair<std::size_t, std::size_t> split_description(std::string_view bytes, int encoding, std::size_t from) {
    // Without a terminator both results are the end of the bytes: all of it is description and the
    // text is empty.
    if (!is_wide(encoding)) {
        const std::size_t end = bytes.find('\0', from);
        return end == std::string_view::npos ? std::pair(bytes.size(), bytes.size()) : std::pair(end, end + 1);
    }
    // Steps of two keep to whole units. In 41 00 00 AC the two zeros belong to different
    // characters and must not pass for a terminator.
    for (std::size_t at = from; at + 1 < bytes.size(); at += 2)
        if (bytes[at] == '\0' && bytes[at + 1] == '\0')
            return {at, at + 2};
    return {bytes.size(), bytes.size()};
}

// Serves a single tag, since the fields already filled and the pending date parts are remembered
// from frame to frame. It borrows the record and the decoder.
class frame_reader {
public:
    frame_reader(int version, id3v2_text_record& record, const legacy_text& legacy)
        : version_(version), record_(record), legacy_(legacy) {}

    void read_frames(std::span<char> area) {
        std::size_t at = 0;
        // A zero where an id should begin is padding and ends the walk, as does a rest too short
        // for a frame header.
        while (at + header_size <= area.size() && area[at] != '\0') {
            byte_reader header(std::string_view(area.data() + at, header_size));
            const std::string_view id = header.text(4);
            // Version 4 stores seven bits per byte, version 3 plain 32-bit numbers: 00 00 02 01 is
            // 257 in the first and 513 in the second.
            const std::uint32_t size = version_ >= 4 ? syncsafe(header) : header.u32_be();
            header.u8();
            const std::uint8_t flags = header.u8();
            // The loop condition guarantees that the subtraction cannot wrap. A frame that claims
            // more than is left ends the walk, and the fields read so far stay.
            if (size > area.size() - at - header_size)
                break;
            const std::span<char> body = area.subspan(at + header_size, size);
            at += header_size + size;
            // These bits mark compressed or encrypted bodies, which cannot be read as text. The
            // position has moved on already, so the walk continues with the next frame.
            const std::uint8_t skipped = version_ >= 4 ? 0x08 | 0x04 : 0x80 | 0x40;
            if (flags & skipped)
                continue;
            if (version_ >= 4 && (flags & 0x02))
                undo_unsynchronisation(body);
            read_frame(id, std::string_view(body.data(), body.size()));
        }
        // The field holds the raw frame text until now; genre_text turns it into the final one,
        // once.
        if (genre_seen_)
            record_[id3v2_text_record::genre] = genre_text(record_[id3v2_text_record::genre].wstr()).c_str();
        else
            record_[id3v2_text_record::genre] = L"";
        // Version 3 keeps the year and the day with month in separate frames that may come in
        // either order, so they are joined only here. The year frame of the other version is used
        // only when the tag's own one gave nothing.
        if (filled_[id3v2_text_record::date] && version_ == 3)
            record_[id3v2_text_record::date] =
                join_id3v23_date(record_[id3v2_text_record::date].wstr(), day_and_month_).c_str();
        else if (!filled_[id3v2_text_record::date] && other_date_)
            record_[id3v2_text_record::date] = other_date_->c_str();
    }

private:
    void read_frame(std::string_view id, std::string_view body) {
        // The encoding byte is read next, so an empty body has to be turned away first.
        if (body.empty())
            return;
        const int encoding = static_cast<unsigned char>(body[0]);
        const std::string_view text = body.substr(1);
        if (id == "TXXX")
            return read_user_text(encoding, text);
        if ((id == "COMM" && is_plain_comment(body)) || id == "USLT")
            return read_described_text(id == "COMM" ? id3v2_text_record::comment : id3v2_text_record::lyrics, encoding,
                                       text);
        if (id == (version_ >= 4 ? "TDRC" : "TYER"))
            return fill(id3v2_text_record::date, encoding, text);
        // Kept aside instead of filled in, because the proper date frame may still come later.
        if (id == other_version_year_frame(version_) && !other_date_)
            other_date_ = decode(encoding, text, legacy_);
        if (id == "TDAT" && day_and_month_.empty())
            day_and_month_ = decode(encoding, text, legacy_).value_or(L"");
        for (const text_frame& frame : text_frames)
            if (id == frame.id)
                return fill(frame.field, encoding, text);
    }

    void read_user_text(int encoding, std::string_view text) {
        // The text starts at value. Only descriptions listed in gain_descriptions are taken over;
        // other user texts are dropped.
        const auto [end, value] = split_description(text, encoding, 0);
        const std::optional<std::wstring> description = decode(encoding, text.substr(0, end), legacy_);
        if (!description)
            return;
        for (const gain_description& gain : gain_descriptions)
            if (equal_ignoring_case(*description, from_utf8(gain.name)))
                return fill(gain.field, encoding, text.substr(value));
    }

    void read_described_text(id3v2_text_record::field field, int encoding, std::string_view text) {
        if (text.size() < 3)
            return;
        text.remove_prefix(3); // the language
        const auto [end, value] = split_description(text, encoding, 0);
        // When nothing follows the description, the description itself is taken as the text:
        // "hello" without a terminator is stored whole. Wide text needs two bytes for even one
        // character.
        const bool only_description = is_wide(encoding) ? text.size() - value < 2 : value >= text.size();
        fill(field, encoding, only_description ? text.substr(0, end) : text.substr(value));
    }

    void fill(id3v2_text_record::field field, int encoding, std::string_view bytes) {
        // The first frame wins. One in an unknown encoding does not mark the field, so a later
        // frame can still fill it.
        if (filled_[field])
            return;
        const std::optional<std::wstring> text = decode(encoding, bytes, legacy_);
        if (!text)
            return;
        filled_[field] = true;
        genre_seen_ = genre_seen_ || field == id3v2_text_record::genre;
        record_[field] = text->c_str();
    }

    int version_;
    id3v2_text_record& record_;
    const legacy_text& legacy_;
    std::array<bool, id3v2_text_record::field_count> filled_{};
    bool genre_seen_ = false;
    std::optional<std::wstring> other_date_;
    std::wstring day_and_month_;
};

} // namespace

bool read_id3v2_with_charset(stream& source, id3v2_text_record& record, const char* charset) {
    const stream_position_guard restore_position(source);

    const std::int64_t stream_size = source.get_size();
    if (stream_size < static_cast<std::int64_t>(header_size))
        return false;
    std::string header = read_at(source, 0, header_size);
    bool at_end = false;
    // A header that was cut short reports version 0, which fails both version checks below.
    auto version_of = [&] { return header.size() == header_size ? static_cast<unsigned char>(header[3]) : 0; };
    if (!header.starts_with("ID3") || version_of() < 3) {
        // With no usable tag at the start, the last ten bytes may be a footer, which is accepted
        // from version 4 on.
        header = read_at(source, stream_size - static_cast<std::int64_t>(header_size), header_size);
        if (!header.starts_with("3DI") || version_of() < 4)
            return false;
        at_end = true;
    }
    const int version = version_of();
    byte_reader fields(header);
    fields.skip(5);
    const std::uint8_t flags = fields.u8();
    const std::uint32_t size = syncsafe(fields);
    // The stored size leaves out the ten header bytes: a size of 257 needs a stream of at least
    // 267. This also keeps the offset below from going negative.
    if (stream_size < static_cast<std::int64_t>(size) + static_cast<std::int64_t>(header_size))
        return false;

    // At the end of a stream the frames lie right before the footer: with 1000 bytes and a size of
    // 257 they run from 733 up to 990.
    std::string tag = read_at(source, at_end ? stream_size - size - header_size : header_size, size);
    if (tag.size() != size)
        return false;
    if (flags & 0x80)
        undo_unsynchronisation(tag);

    std::span<char> area(tag);
    if (flags & 0x40) {
        byte_reader extended(tag);
        if (version >= 4) {
            // In version 4 the stored size includes its own four bytes, so it is skipped as it is;
            // the min keeps it inside the tag.
            area = area.subspan(std::min<std::size_t>(syncsafe(extended), area.size()));
        } else {
            // The version 3 size leaves out its own four bytes, hence the 4. A size of 6 with 100
            // bytes of padding takes 10 bytes off the front and 100 off the back. The sums are
            // done in 64 bits so that huge values cannot wrap past the check.
            const std::uint64_t extended_size = std::uint64_t{extended.u32_be()} + 4;
            extended.skip(2);
            const std::uint64_t padding = extended.u32_be();
            if (!extended.ok() || extended_size + padding > area.size())
                return true;
            area = area.subspan(extended_size, area.size() - extended_size - padding);
        }
    }
    legacy_text legacy(charset);
    frame_reader(version, record, legacy).read_frames(area);
    return true;
}
