/*
 * Talks to CDDB servers over HTTP and turns their replies into records. A client method writes one
 * GET line, request() sends it on a connection of its own and returns the body, and a parse
 * function reads that body. The parsers work on views into the body, which must outlive them. An
 * entry is read line by line through two tables, one for comments and one for keys, whose handlers
 * fill an entry_reading; its flags decide at the end whether the entry is whole. In a list of
 * times the last item is the lead-out, not a track.
 */
#include "plugins/input/cdda/cddb_client.h"

#include "common/core/text.h"
#include "shared/network/tcp_connection.h"
#include "shared/network/winsock.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cwctype>

namespace {

using namespace std::chrono_literals;

constexpr const char* client_name = "CDDB";
constexpr const char* client_version = "1.23";
constexpr int receive_step = 4096;
// Far more than any entry of a disc of 99 tracks.
constexpr std::size_t max_reply_bytes = 1 << 20;
// A line with a single dot closes a reply of several lines.
constexpr std::string_view reply_end = "\r\n.\r\n";

template <class... Arguments>
std::string format_narrow(const char* format, Arguments... arguments) {
    // The first call only measures. The text gets one more character for the terminator, which the
    // last resize cuts off; a formatting error gives an empty text.
    const int length = std::snprintf(nullptr, 0, format, arguments...);
    std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, arguments...);
    text.resize(std::size_t(std::max(length, 0)));
    return text;
}

// The greeting joins its fields with "+" inside a URL, so other characters would break it up:
// "my-pc" becomes "my_pc".
std::string letters_and_digits(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

std::string user_name() {
    wchar_t name[261] = {};
    DWORD size = 261;
    if (!GetUserNameW(name, &size) || !name[0])
        return "Unknown";
    std::wstring text = name;
    for (wchar_t& c : text)
        if (!std::iswalnum(c) || c > 0x7F)
            c = L'_';
    return to_ansi(text);
}

std::string host_name() {
    if (!keep_winsock_started())
        return "Unknown";
    char name[261] = {};
    // One byte less than the buffer is offered, so the zeroed last byte still ends a name that
    // fills the rest.
    const bool known = gethostname(name, sizeof name - 1) == 0 && name[0];
    return known ? letters_and_digits(name) : "Unknown";
}

int status_of(std::string_view body) {
    if (body.size() < 3 || !std::all_of(body.begin(), body.begin() + 3, [](char c) { return std::isdigit(c); }))
        return -1;
    // "210 OK" gives 210; a body that does not begin with three digits gives -1.
    return (body[0] - '0') * 100 + (body[1] - '0') * 10 + (body[2] - '0');
}

// These codes announce a list that goes on until the line with the dot.
bool is_listing(int status) {
    return status >= 210 && status <= 219;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    // The line break is chosen once for the whole text: when "\r\n" occurs anywhere, a lone "\n"
    // stays part of its line. A break at the very end adds no empty line.
    const bool crlf = text.find("\r\n") != std::string_view::npos;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(crlf ? "\r\n" : "\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

// Fields separated by runs of spaces; the last takes the rest of the line.
std::vector<std::string_view> fields_of(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    // With a count of 3, "rock 0a016602 Some Title" gives "rock", "0a016602" and "Some Title". A
    // line that runs out early gives fewer fields, so callers check the size.
    while (fields.size() + 1 < count) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return fields;
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end);
    }
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string_view::npos)
        fields.push_back(line.substr(start));
    return fields;
}

std::optional<long long> number_of(std::string_view text, int base = 10) {
    text = trimmed(text);
    // Twelve digits fit in a long long even in base 16, where they take 48 bits, so the sum below
    // cannot overflow. Signs are refused, which keeps results from being negative.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// "N040.30": degrees and minutes, as minutes.
std::optional<int> coordinate(std::string_view text, char positive, char negative, bool& is_positive) {
    // "N040.30" gives 40 * 60 + 30 = 2430 with is_positive set; "S040.30" gives the same number
    // with it cleared.
    if (text.size() != 7 || (text[0] != positive && text[0] != negative) || text[4] != '.')
        return std::nullopt;
    const auto degrees = number_of(text.substr(1, 3));
    const auto minutes = number_of(text.substr(5, 2));
    if (!degrees || !minutes)
        return std::nullopt;
    is_positive = text[0] == positive;
    return int(*degrees * 60 + *minutes);
}

std::wstring text_of(std::string_view bytes, bool utf8) {
    return utf8 ? from_utf8(bytes) : from_ansi(bytes);
}

std::wstring unescaped(std::string_view value, bool utf8) {
    std::wstring text = text_of(value, utf8);
    text = replace_all(text, L"\\n", L"\n");
    text = replace_all(text, L"\\t", L"\t");
    return replace_all(text, L"\\\\", L"\\");
}

} // namespace

msf_time msf_of_sector(std::int64_t sector) {
    // The first sector lies two seconds, or 150 frames, into the disc's time. Sector 16000 becomes
    // frame 16150, which is 3 minutes, 35 seconds and 25 frames.
    const std::int64_t s = sector + 150;
    return {int(s / 4500), int(s / 75 % 60), int(s % 75)};
}

// The top byte is the digit sum of the track starts in seconds, the middle is the time from the
// first track to the lead-out, and the low byte is the number of tracks. Starts at 0:02 and 3:35
// with the lead-out at 6:00 have the digits 2 and 2+1+5, so 10, then 360 - 2 = 358 seconds and 2
// tracks: 0a016602.
std::uint32_t cddb_disc_id_of(const std::vector<msf_time>& times) {
    if (times.size() < 2)
        return 0;
    auto seconds = [](const msf_time& time) { return time.minutes * 60 + time.seconds; };
    int n = 0;
    for (std::size_t i = 0; i + 1 < times.size(); ++i)
        for (int value = seconds(times[i]); value > 0; value /= 10)
            n += value % 10;
    const int t = seconds(times.back()) - seconds(times.front());
    return std::uint32_t(n % 255) << 24 | std::uint32_t(t) << 8 | std::uint32_t(times.size() - 1);
}

std::string cddb_client::hello_text() const {
    return format_narrow("hello=%s+%s+%s+%s&proto=%d", user_name().c_str(), host_name().c_str(), client_name,
                         client_version, proto_level_);
}

std::optional<std::string> cddb_client::request(const std::wstring& host, int port, const std::string& request_line,
                                                mode how) {
    // One deadline covers connecting, sending and receiving together, so a server that sends a few
    // bytes at a time cannot stretch the request.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply_deadline_ms);
    // The idle time-out, or less where the deadline is nearer.
    auto patience = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return std::clamp(left, 0ms, std::chrono::milliseconds(idle_timeout_ms));
    };
    tcp_connection connection;
    if (!connection.connect(to_ansi(host), port, patience()) || !connection.send(request_line, patience()))
        return std::nullopt;
    std::string reply;
    for (;;) {
        const auto wait = patience();
        if (wait <= 0ms)
            return std::nullopt;
        auto received = connection.receive(receive_step, wait);
        // A failed or empty read, or a reply over the limit, drops everything received, so callers
        // never see a body that was cut short.
        if (!received || received->empty() || reply.size() + received->size() > max_reply_bytes)
            return std::nullopt;
        reply += *received;
        // Searched in the whole reply again after each piece, because the blank line may be split
        // between two of them.
        const std::size_t head_end = reply.find("\r\n\r\n");
        if (head_end == std::string::npos)
            continue;
        const std::string_view body = std::string_view(reply).substr(head_end + 4);
        // A query may be answered by a single status line, such as 200 or 202, with no dot line
        // after it. Waiting for the dot would then run into the time-out, so a complete first line
        // that announces no list is enough.
        if (how == mode::query && body.find('\n') != std::string_view::npos && !is_listing(status_of(body)))
            return std::string(body);
        // The body is returned without the closing dot line, so the parsers do not meet it.
        if (const std::size_t end = body.find(reply_end); end != std::string_view::npos)
            return std::string(body.substr(0, end));
    }
}

bool cddb_client::get_sites(const std::wstring& host, const std::wstring& path, int port,
                            std::vector<cddb_site>& sites) {
    const auto body = request(
        host, port, format_narrow("GET %s?cmd=sites&%s HTTP/1.0\r\n\r\n", to_ansi(path).c_str(), hello_text().c_str()),
        mode::whole);
    return body && parse_sites(*body, sites);
}

bool cddb_client::get_stat(const cddb_site& site) {
    const auto body =
        request(site.host, site.port,
                format_narrow("GET %s?cmd=stat&%s HTTP/1.0\r\n\r\n", to_ansi(site.path).c_str(), hello_text().c_str()),
                mode::whole);
    // Only the status counts; the text of the reply is not read.
    return body && is_listing(status_of(*body));
}

bool cddb_client::query(const cddb_site& site, std::uint32_t disc_id, const std::vector<msf_time>& times,
                        std::vector<cddb_match>& matches) {
    if (times.size() < 2)
        return false;
    std::string offsets;
    for (std::size_t i = 0; i + 1 < times.size(); ++i)
        offsets += (i ? "+" : "") + std::to_string(times[i].frames + times[i].minutes * 4500 + times[i].seconds * 75);
    const msf_time& lead_out = times.back();
    const std::string line = format_narrow(
        "GET %s?cmd=cddb+query+%08x+%d+%s+%d&%s HTTP/1.0\r\n\r\n", to_ansi(site.path).c_str(), unsigned(disc_id),
        int(times.size() - 1), offsets.c_str(), lead_out.minutes * 60 + lead_out.seconds, hello_text().c_str());
    const auto body = request(site.host, site.port, line, mode::query);
    // Tells a server that gave no usable reply from one that answered without a match: a 202
    // leaves this false, although the method returns false as well.
    query_unanswered_ = !body || status_of(*body) < 0;
    return body && parse_query(*body, matches, utf8_texts_) > 0;
}

bool cddb_client::read_entry(const cddb_site& site, const cddb_match& match, cddb_disc_record& record) {
    const std::string line = format_narrow(
        "GET %s?cmd=cddb+read+%s+%08x&%s HTTP/1.0\r\n\r\n", to_ansi(site.path).c_str(),
        to_ansi(percent_encoded(to_ansi(match.category))).c_str(), unsigned(match.disc_id), hello_text().c_str());
    const auto body = request(site.host, site.port, line, mode::whole);
    if (!body || !parse_entry(*body, record, utf8_texts_))
        return false;
    // Set after parsing, since parse_entry clears the record and only checks that a DISCID line is
    // there.
    record.disc_id = match.disc_id;
    return true;
}

bool parse_sites(std::string_view body, std::vector<cddb_site>& sites) {
    if (!is_listing(status_of(body)))
        return false;
    // Reached only for a listing, so a refused reply leaves the caller's list as it was.
    sites.clear();
    const auto lines = lines_of(body);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = fields_of(lines[i], 7);
        if (fields.size() < 6 || !equal_ignoring_case(fields[1], "http"))
            continue;
        cddb_site site;
        const auto port = number_of(fields[2]);
        const auto latitude = coordinate(fields[4], 'N', 'S', site.north);
        const auto longitude = coordinate(fields[5], 'E', 'W', site.east);
        // A row with a bad port or coordinate is passed over without spoiling the rest.
        if (!port || *port > 65535 || !latitude || !longitude)
            continue;
        site.host = from_ansi(fields[0]);
        site.port = int(*port);
        site.path = from_ansi(fields[3]);
        site.latitude = *latitude;
        site.longitude = *longitude;
        site.description = fields.size() > 6 ? from_ansi(fields[6]) : L"";
        sites.push_back(std::move(site));
    }
    return true;
}

namespace {

bool parse_match(std::string_view line, cddb_match& match, bool utf8) {
    const auto fields = fields_of(line, 3);
    if (fields.size() < 3)
        return false;
    const auto id = number_of(fields[1], 16);
    // number_of lets twelve hex digits through, more than the 32 bits of a disc id.
    if (!id || *id > 0xFFFFFFFFLL)
        return false;
    match.category = text_of(fields[0], utf8);
    match.disc_id = std::uint32_t(*id);
    const std::wstring disc_title = text_of(fields[2], utf8);
    // The first slash divides, with or without spaces around it: "Some Band / Some Album" gives
    // artist and title. Without a slash the whole text is the title.
    if (const std::size_t slash = disc_title.find(L'/'); slash != std::wstring::npos) {
        match.artist = std::wstring(trimmed(std::wstring_view(disc_title).substr(0, slash)));
        match.title = std::wstring(trimmed(std::wstring_view(disc_title).substr(slash + 1)));
    } else {
        match.artist.clear();
        match.title = disc_title;
    }
    return true;
}

} // namespace

// Answers 1 with matches, 0 without, and -1 for a status that it does not know. The caller's list
// is replaced only after a 200 or a listing.
int parse_query(std::string_view body, std::vector<cddb_match>& matches, bool utf8_texts) {
    const int status = status_of(body);
    const auto lines = lines_of(body);
    std::vector<cddb_match> found;
    if (status == 200) {
        cddb_match match;
        // With status 200 the match stands on the status line itself, after the code and a space.
        if (lines[0].size() > 4 && parse_match(lines[0].substr(4), match, utf8_texts))
            found.push_back(match);
    } else if (is_listing(status)) {
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (cddb_match match; parse_match(lines[i], match, utf8_texts))
                found.push_back(match);
    } else {
        return status == 202 ? 0 : -1;
    }
    matches = std::move(found);
    return matches.empty() ? 0 : 1;
}

namespace {

// An entry being read line by line: what it has shown so far, and the texts that it gives in several lines.
struct entry_reading {
    // Refers to the caller's record, which is filled while reading. After a failed parse it may be
    // partly filled, so it counts only when parse_entry returns true.
    cddb_disc_record& record;
    bool utf8 = false;
    bool signature = false, in_offsets = false, has_length = false, submitter = false, has_id = false, titled = false;
    std::wstring disc_title, play_order;

    std::wstring text(std::string_view value) const { return unescaped(value, utf8); }

    bool complete() const {
        // The year, genre, revision and play order may be missing. Titles and extended texts must
        // be equal in number, even where the extended texts are empty.
        return signature && !record.frame_offsets.empty() && has_length && submitter && has_id && titled &&
               record.track_titles.size() == record.extended_tracks.size();
    }
};

// Makes the list reach exactly to the entry of `index`, and extends that entry; an index out of range is ignored.
void append_indexed(std::vector<std::wstring>& list, std::string_view index_text, const std::wstring& value) {
    const auto index = number_of(index_text);
    if (!index || *index >= cddb_client::max_tracks)
        return;
    // This shrinks as well as grows: index 2 after index 5 cuts the list to three entries, so
    // indices have to come in rising order. The same index again keeps the size and lengthens its
    // text.
    list.resize(std::size_t(*index) + 1);
    list[std::size_t(*index)] += value;
}

// "3600 seconds" gives 3600; a text that does not begin with a number gives 0.
int leading_number(std::string_view text) {
    const auto fields = fields_of(text, 2);
    return fields.empty() ? 0 : int(number_of(fields[0]).value_or(0));
}

bool read_submitter(entry_reading& in, std::string_view rest) {
    const auto parts = fields_of(rest, 3);
    // The client's name and version are required, and without them the whole entry is refused; the
    // comment may be missing.
    if (parts.size() < 2)
        return false;
    in.record.client_name = text_of(parts[0], in.utf8);
    in.record.client_version = text_of(parts[1], in.utf8);
    in.record.client_comment = parts.size() > 2 ? text_of(parts[2], in.utf8) : L"";
    in.submitter = true;
    return true;
}

// A comment row matches a comment that begins with its text, or that holds it anywhere. Its handler gets what
// follows the text, and refuses the whole entry by answering false.
struct comment_row {
    std::string_view text;
    bool anywhere;
    bool (*read)(entry_reading&, std::string_view rest);
};

// Tried from the top, and the first match takes the comment. The offsets row and the length row
// also switch in_offsets on and off, so bare numbers count as track offsets only between these
// two.
constexpr comment_row comment_rows[] = {
    {"xmcd", false,
     [](entry_reading& in, std::string_view) {
         in.signature = true;
         return true;
     }},
    {"Track frame offsets:", true,
     [](entry_reading& in, std::string_view) {
         in.in_offsets = true;
         return true;
     }},
    {"Disc length:", false,
     [](entry_reading& in, std::string_view rest) {
         in.in_offsets = false;
         in.record.disc_length = leading_number(rest);
         in.has_length = true;
         return true;
     }},
    {"Revision:", false,
     [](entry_reading& in, std::string_view rest) {
         in.record.revision = int(number_of(rest).value_or(0));
         return true;
     }},
    {"Submitted via:", false, read_submitter},
};

// A key row matches its key alone, or, when indexed, a key that begins with it; the handler then gets the rest of
// the key as the index.
struct key_row {
    std::string_view key;
    bool indexed;
    void (*read)(entry_reading&, std::string_view index, std::string_view value);
};

// Long values are spread over several lines with the same key, so the text handlers append. The
// year is a single number, and a later line replaces it.
constexpr key_row key_rows[] = {
    {"DISCID", false,
     [](entry_reading& in, std::string_view, std::string_view value) { in.has_id = in.has_id || value.size() >= 8; }},
    {"DTITLE", false,
     [](entry_reading& in, std::string_view, std::string_view value) {
         in.disc_title += in.text(value);
         in.titled = true;
     }},
    {"DYEAR", false,
     [](entry_reading& in, std::string_view, std::string_view value) {
         in.record.year = int(number_of(value).value_or(0));
     }},
    {"DGENRE", false,
     [](entry_reading& in, std::string_view, std::string_view value) { in.record.genre += in.text(value); }},
    {"TTITLE", true,
     [](entry_reading& in, std::string_view index, std::string_view value) {
         append_indexed(in.record.track_titles, index, in.text(value));
     }},
    {"EXTD", false,
     [](entry_reading& in, std::string_view, std::string_view value) { in.record.extended_data += in.text(value); }},
    {"EXTT", true,
     [](entry_reading& in, std::string_view index, std::string_view value) {
         append_indexed(in.record.extended_tracks, index, in.text(value));
     }},
    {"PLAYORDER", false,
     [](entry_reading& in, std::string_view, std::string_view value) { in.play_order += in.text(value); }},
};

bool read_comment(entry_reading& in, std::string_view comment) {
    for (const comment_row& row : comment_rows) {
        const std::size_t at = row.anywhere ? comment.find(row.text) : comment.starts_with(row.text) ? 0 : comment.npos;
        if (at != comment.npos)
            return row.read(in, comment.substr(at + row.text.size()));
    }
    // Reached only when no row matched. Comments that are not plain numbers are ignored here, and
    // offsets beyond max_tracks are dropped.
    if (in.in_offsets && !comment.empty())
        if (const auto offset = number_of(comment); offset && in.record.frame_offsets.size() < cddb_client::max_tracks)
            in.record.frame_offsets.push_back(int(*offset));
    return true;
}

void read_pair(entry_reading& in, std::string_view line) {
    // Only the first equals sign divides: "TTITLE0=A=B" has the index "0" and the value "A=B". A
    // line without one, or with an unknown key, is skipped.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, equals);
    for (const key_row& row : key_rows)
        if (row.indexed ? key.starts_with(row.key) : key == row.key)
            return row.read(in, key.substr(row.key.size()), line.substr(equals + 1));
}

} // namespace

bool parse_entry(std::string_view body, cddb_disc_record& record, bool utf8_texts) {
    if (!is_listing(status_of(body)))
        return false;
    record = {};
    entry_reading in{.record = record, .utf8 = utf8_texts};
    const auto lines = lines_of(body);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].starts_with('#'))
            read_pair(in, lines[i]);
        else if (!read_comment(in, trimmed(lines[i].substr(1))))
            return false;
    }
    if (!in.complete())
        return false;
    // Split only after all lines are joined, since the separator may fall where one DTITLE line
    // ends and the next begins. Slashes without spaces stay in the names, and a title with no
    // separator serves as both artist and album.
    if (const std::size_t split_at = in.disc_title.find(L" / "); split_at != std::wstring::npos) {
        record.artist = in.disc_title.substr(0, split_at);
        record.album = in.disc_title.substr(split_at + 3);
    } else {
        record.artist = record.album = in.disc_title;
    }
    for (std::wstring_view part : split(in.play_order, L','))
        if (const auto number = parse_int(part))
            record.play_order.push_back(*number);
    return true;
}
