/*
 * Connects to a station over HTTP, follows its redirects and saves the body to a file. `open` does
 * the handshake and feeds the demuxer what came with the head; then the receive thread goes on
 * feeding it. The demuxer calls back `on_audio` and `on_metadata`, which fill the file and the
 * title list. `close` joins the thread before it reads those lists, so they need no lock. The
 * frame writer is made only for a station that announces a metadata interval; without one the
 * bytes are saved as they come and no cue sheet is written.
 */
#include "plugins/utility/vumo_ripper/stream_ripper.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "plugins/utility/vumo_ripper/stream_cue_writer.h"
#include "shared/decoding/stream_io.h"
#include "shared/network/http_address.h"
#include "shared/network/http_head.h"

#include <algorithm>
#include <utility>

namespace {

using std::chrono::milliseconds;

constexpr std::size_t longest_url = 1023;
constexpr int most_redirects = 5;
constexpr milliseconds connect_patience(5000), head_patience(10'000), send_patience(5000);
// How long one receive waits, so that `close` is answered at once.
constexpr milliseconds receive_patience(100);
constexpr int read_size = 1024;
constexpr std::size_t longest_title = 256;

// Stations send UTF-8 as often as the code page, and the player shows either. A cut never splits a character of UTF-8.
std::wstring station_text(std::string_view bytes, std::size_t longest) {
    // The encoding is judged on the whole text before the cut, since a character split at the end
    // could make UTF-8 fail the test.
    if (!reads_as_utf8(bytes))
        return from_ansi(bytes.substr(0, longest));
    std::size_t end = std::min(bytes.size(), longest);
    // Bytes of the form 10xxxxxx continue a character. With a limit of 256 and a three-byte
    // character at 255 to 257, `end` steps back from 256 to 255 and the character is left out
    // whole.
    while (end > 0 && end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return from_utf8(bytes.substr(0, end));
}

struct content_kind {
    const wchar_t* type;
    const wchar_t* extension;
};

constexpr content_kind content_kinds[] = {
    {L"audio/mpeg", L".mp3"}, {L"audio/aac", L".aac"},       {L"audio/aacp", L".aac"},        {L"audio/ac3", L".ac3"},
    {L"audio/a52", L".ac3"},  {L"application/ogg", L".ogg"}, {L"x-application/ogg", L".ogg"},
};

// Null for a type outside the table; `open` then gives up before it creates a file.
const wchar_t* extension_of_type(std::wstring_view type) {
    for (const content_kind& kind : content_kinds)
        if (equal_ignoring_case(type, kind.type))
            return kind.extension;
    return nullptr;
}

// A request of HTTP/1.0 keeps chunked transfer coding out of the answer, so the body can be saved
// just as it arrives.
std::string request_for(const http_address& address, bool want_metadata) {
    return "GET " + address.path + " HTTP/1.0\r\nHost: " + address.host +
           "\r\nAccept: */*\r\nIcy-MetaData:" + (want_metadata ? "1" : "0") +
           "\r\nUser-Agent: Vumo Player\r\nConnection: Close\r\n\r\n";
}

} // namespace

stream_ripper::~stream_ripper() {
    close();
}

rip_result stream_ripper::open(const std::wstring& url, const std::wstring& target_base, bool want_metadata) {
    close();
    if (is_secure_address(url))
        return rip_result::secure_address;
    if (url.size() > longest_url || !starts_with_ignoring_case(url, L"http://"))
        return rip_result::bad_address;
    url_ = url;
    // The scheme in capitals is a scheme too.
    std::string address_text = to_utf8(url);
    // The test above has made sure of the seven characters of the scheme, which are one byte each
    // in UTF-8.
    address_text.replace(0, 7, "http://");
    std::optional<http_head> head;
    // At most five redirects are followed. A further one falls through to the status test, where
    // anything but 200 ends as `no_connection`.
    for (int redirects = 0;; ++redirects) {
        const std::optional<http_address> address = http_address::parse(address_text);
        // Only the first address is the user's own; a redirect to an unreadable one counts as a
        // failed connection.
        if (!address)
            return redirects == 0 ? rip_result::bad_address : rip_result::no_connection;
        if (!connection_.connect(address->host, address->port, connect_patience) ||
            !connection_.send(request_for(*address, want_metadata), send_patience))
            return rip_result::no_connection;
        head = http_head::receive(connection_, head_patience);
        if (!head)
            return rip_result::no_connection;
        if (!head->status())
            return rip_result::not_a_station;
        const auto location = head->redirect_target();
        if (location && redirects < most_redirects) {
            address_text = std::string(trimmed(*location));
            if (is_secure_address(from_utf8(address_text)))
                return rip_result::secure_address;
            continue;
        }
        if (head->status() != 200)
            return rip_result::no_connection;
        break;
    }

    // An answer without a Content-Type is taken as MP3. Parameters are cut off: "audio/aacp;
    // charset=utf-8" becomes "audio/aacp".
    std::wstring content_type = L"audio/mpeg";
    if (const auto field = head->field("Content-Type"))
        content_type = lower_case(from_ansi(trimmed(field->substr(0, field->find(';')))));
    const wchar_t* extension = extension_of_type(content_type);
    if (!extension)
        return rip_result::no_connection; // nothing that could be saved
    for (const char* name : {"icy-name", "ice-name"})
        if (const auto station = head->field(name); station && station_name_.empty())
            station_name_ = station_text(trimmed(*station), longest_title);
    const std::int64_t interval = std::max<std::int64_t>(head->number("icy-metaint"), head->number("ice-metaint"));

    const std::size_t slash = target_base.rfind(L'\\');
    // The folder keeps its last backslash, and only the name goes through `check_filename`:
    // "C:\rec\station" splits into "C:\rec\" and "station.mp3".
    const std::wstring folder = target_base.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
    const std::wstring name = utility::check_filename((target_base.substr(folder.size()) + extension).c_str()).wstr();
    target_path_ = utility::make_file_path((folder + name).c_str()).wstr();
    file_ = _wfopen(target_path_.c_str(), L"wb");
    if (!file_)
        return rip_result::no_file;
    if (interval > 0)
        writer_ = make_frame_writer(content_type, file_);
    demuxer_ = icy_demuxer(interval);
    // These bytes belong to the stream. The demuxer counts the metadata interval from the first
    // byte of the body, so skipping them would shift every later block.
    if (!head->body_start().empty()) {
        demuxer_.feed(head->body_start(), *this);
        if (write_failed_)
            return rip_result::no_file;
    }
    // Set before the thread starts, or the loop could find it false and end at once.
    running_ = true;
    receiver_ = std::thread([this] { receive_loop(); });
    return rip_result::started;
}

// However the loop ends, `running_` is false afterwards; the file and the writer stay open until
// `close`.
void stream_ripper::receive_loop() {
    while (running_ && !write_failed_) {
        const std::optional<std::string> bytes = connection_.receive(read_size, receive_patience);
        if (!bytes)
            break; // the server has ended the stream: the window connects again
        demuxer_.feed(*bytes, *this);
        if (writer_ && writer_->bytes_without_audio() > station_search_bytes) {
            undecodable_ = true;
            break;
        }
    }
    running_ = false;
}

void stream_ripper::on_audio(std::string_view bytes) {
    total_bytes_ += static_cast<std::int64_t>(bytes.size());
    if (!writer_) {
        // Once a write has failed, the short circuit skips all later ones, so nothing is added
        // behind a gap.
        write_failed_ = write_failed_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
        return;
    }
    // A station that never names a title is saved under its own name.
    if (titles_.empty()) {
        note_title(station_name_.empty() ? url_ : station_name_);
        provisional_title_ = true;
    }
    write_failed_ = write_failed_ || !writer_->write(bytes.data(), bytes.size());
}

void stream_ripper::on_metadata(std::optional<std::string_view> title) {
    // The first call uses up the flag even when it brings no title. The station's name then stays
    // as the first track, and a later title starts a second one.
    const bool replaces = std::exchange(provisional_title_, false);
    if (!writer_ || !title)
        return;
    const std::wstring text = station_text(*title, longest_title);
    // Only the text is replaced; the time stays 0.0, so the title covers the audio from the start
    // of the file.
    if (replaces && titles_.size() == 1)
        titles_.front() = text;
    else
        note_title(text);
}

// Adds to both lists together, so they stay equally long. A title that repeats the last one, in
// whatever case, starts no new track. The callers have checked `writer_`, which the time is read
// from.
void stream_ripper::note_title(const std::wstring& title) {
    if (titles_.empty()) {
        titles_.push_back(title);
        times_.push_back(0.0);
    } else if (!equal_ignoring_case(titles_.back(), title)) {
        titles_.push_back(title);
        times_.push_back(writer_->saved_seconds());
    }
}

// The order matters: the thread must have ended before the connection it receives from is closed
// and the titles it adds to are read.
void stream_ripper::close() {
    running_ = false;
    if (receiver_.joinable())
        receiver_.join();
    connection_.close();
    // What a station of no audio left in the file is noise that only looked like frames.
    const bool holds_noise = undecodable_ && writer_ && !writer_->has_audio();
    if (writer_ && !titles_.empty() && !holds_noise)
        write_stream_cue(target_path_, station_name_, titles_, times_);
    titles_.clear();
    times_.clear();
    // The writer was given `file_`, so it goes before the file is closed.
    writer_.reset();
    // What was still buffered may not fit either.
    if (file_ && std::fclose(file_) != 0)
        write_failed_ = true;
    // Windows does not delete a file that is still open here, so this follows `fclose`. `file_`
    // now only tells that there was a file.
    if (file_ && holds_noise)
        DeleteFileW(target_path_.c_str());
    file_ = nullptr;
}
