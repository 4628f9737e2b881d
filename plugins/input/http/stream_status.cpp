/*
 * Collects rows of text about a station and passes them, with titles and buffering states, to the
 * listeners that begin() picked. report_station settles whether metadata is expected, and
 * report_piece depends on it: without metadata each piece tells the rows, with it only a piece
 * that follows a newly counted block. A title waits in title_ until then, so note_metadata has to
 * run before the report_piece of the same piece.
 */
#include "plugins/input/http/stream_status.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t max_title_bytes = 256;

// Stations send UTF-8 as often as the code page. A cut never splits a character of UTF-8.
std::wstring title_text(std::string_view bytes) {
    // The whole text is tested before the cut, as a cut inside a character would make good UTF-8
    // look broken.
    if (!reads_as_utf8(bytes))
        return from_ansi(bytes.substr(0, max_title_bytes));
    std::size_t end = std::min(bytes.size(), max_title_bytes);
    // A character in bytes 255 to 257 makes byte 256 a continuation, so the end steps back to 255
    // and the character is dropped whole.
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return from_utf8(bytes.substr(0, end));
}

const wchar_t* server_type_of(const http_head& head) {
    if (head.field("icy-name"))
        return L"Shoutcast";
    if (head.field("ice-name"))
        return L"Icecast";
    return head.has_field_starting_with("x-audiocast") ? L"X AudioCast" : L"None";
}

} // namespace

std::int64_t metadata_interval_of(const http_head& head) {
    return head.number(head.field("icy-metaint") ? "icy-metaint" : "ice-metaint");
}

// The fresh object also empties listeners_, so a second begin() does not tell anybody twice, and
// an untold title of the last station is gone.
void stream_status::begin(bool main_player) {
    *this = stream_status();
    for (auto listener : components<stream_listener>())
        if (listener->is_main_player() == main_player)
            listeners_.push_back(std::move(listener));
}

void stream_status::report_error(const wchar_t* text) {
    tell_title(stream_title_kind::station, text);
}

void stream_status::report_station(std::string_view url, const std::wstring& content_type, const http_head& head) {
    rows_.add(L"Address", from_ansi(url));
    rows_.add(L"Content Type", content_type);
    if (auto server = head.field("Server")) {
        std::wstring name = lower_case(from_ansi(*server));
        rows_.add(L"Server Type", server_type_of(head));
        // The name is in lower case by now, so "<BR>" is found too. Without a match find gives
        // npos, and substr keeps the whole name.
        rows_.add(L"Server", name.substr(0, name.find(L"<br>")));
    }
    if (auto length = head.field("Content-Length"))
        rows_.add(L"Content Length", from_ansi(*length));
    if (auto station = head.field(head.field("icy-name") ? "icy-name" : "ice-name")) {
        rows_.add(L"Stream Title", title_text(*station));
        tell_title(stream_title_kind::station, title_text(*station));
    }
    has_metadata_ = metadata_interval_of(head) > 0;
    if (has_metadata_)
        rows_.add(L"MetaData Interval", std::to_wstring(metadata_interval_of(head)));
}

void stream_status::note_metadata(std::optional<std::string_view> title, std::int64_t position) {
    // A block without a title still counts, so the next piece tells the rows, and a title that is
    // already waiting stays.
    ++metadata_count_;
    if (!title)
        return;
    has_title_ = true;
    title_.assign(*title);
    title_position_ = position;
}

void stream_status::report_piece(std::int64_t received_bytes) {
    rows_.add(L"Received Data", std::to_wstring(received_bytes));
    if (!has_metadata_)
        return tell_rows();
    if (metadata_told_ == metadata_count_)
        return;
    metadata_told_ = metadata_count_;
    rows_.add(L"Received Metadata", std::to_wstring(metadata_count_));
    // Clearing the flag here keeps a later block without a title from telling the old one again.
    if (std::exchange(has_title_, false)) {
        const std::wstring text = title_text(title_);
        rows_.add(L"Current Title", text);
        tell_title(stream_title_kind::song, text, title_position_);
    }
    tell_rows();
}

void stream_status::report_buffering(buffering_state state, int percent) {
    for (auto& listener : listeners_)
        listener->on_buffering(state, percent);
}

void stream_status::tell_title(stream_title_kind kind, const std::wstring& text, std::int64_t position) {
    for (auto& listener : listeners_)
        listener->on_stream_title(kind, text.c_str(), position);
}

void stream_status::tell_rows() {
    for (auto& listener : listeners_)
        listener->on_stream_info(rows_);
}
