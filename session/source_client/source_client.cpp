/*
 * Logs in to a streaming server by HTTP SOURCE or ICY, sends it encoded audio at playing speed,
 * and makes short side requests for metadata and listener counts. The setters fill the
 * source_client record and refuse changes once it is connected; source_open then connects, logs in
 * and creates the format sender. After that source_send passes data through the sender to
 * send_bytes, and source_sync waits until the clock catches up with the sent_time counted there.
 * update_metadata and fetch_reply open connections of their own, so the audio stream is not
 * disturbed. The setters, source_send and source_close leave their result in last_error, which
 * error_text puts into words.
 */
#include "session/source_client/source_client.h"

#include "common/core/text.h"
#include "session/source_client/format_sender.h"
#include "shared/network/tcp_connection.h"
#include "shared/network/winsock.h"

#include <ws2tcpip.h>

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Bounds the memory that a server's login answer can take; a reply that reaches it without its end
// counts as failed.
constexpr std::size_t longest_reply = 4095;

// Indexed by the format constant, so the entries must keep the order of the constants. Both logins
// read it.
const char* const http_types[format_aac_plus + 1] = {"application/ogg", "audio/mpeg",     "audio/aac",  "audio/ac3",
                                                     "audio/mp4",       "audio/musepack", "audio/flac", "audio/aacp"};

// A header value never carries a line break, which would end the header and begin another.
std::string one_line(const char* text) {
    // The text must not be null; set_text and set_audio_info check that first. Each break letter
    // becomes one space, so a CR LF pair leaves two.
    std::string value = text;
    for (char& letter : value)
        if (letter == '\r' || letter == '\n')
            letter = ' ';
    return value;
}

// Records the code for error_text and hands it back, so that a return statement does both.
int settle(source_client& client, int code) {
    client.last_error = code;
    return code;
}

// The connected check comes first, so a live connection is reported even when the value is null.
// On either refusal the field keeps its old value.
int set_text(source_client& client, std::string& field, const char* value) {
    if (client.connected)
        return settle(client, source_connected_already);
    if (!value)
        return settle(client, source_bad_arguments);
    field = one_line(value);
    return settle(client, source_ok);
}

constexpr tcp_connection::milliseconds connect_timeout{source_connect_timeout_ms};
constexpr tcp_connection::milliseconds io_timeout{source_io_timeout_ms};

// The look-up of a name and the connection itself each wait at most source_connect_timeout_ms, and give up as soon as
// `stop` is set; a failed one is closed at once.
bool connect_to(tcp_connection& connection, const std::string& host, int port,
                const std::atomic<bool>* stop = nullptr) {
    // Winsock takes the port in 16 bits.
    if (connection.connect(host, static_cast<std::uint16_t>(port), connect_timeout, stop))
        return true;
    connection.close();
    return false;
}

// Sends the text as it stands: callers put the line ends in themselves.
bool write_line(tcp_connection& connection, const std::string& line, const std::atomic<bool>* stop = nullptr) {
    return connection.send(line, io_timeout, stop);
}

using login_clock = std::chrono::steady_clock;

// A login ends within this, however slowly the server trickles its answer.
constexpr auto login_patience = std::chrono::milliseconds(source_login_timeout_ms);

// Bytes up to the end that `done` sees, carriage returns dropped; nothing when the connection ends first, the reply
// grows beyond its bound, a letter is slow to come, the deadline passes or `stop` is set.
std::optional<std::string> read_reply(tcp_connection& connection, bool (*done)(const std::string&),
                                      const std::atomic<bool>* stop, login_clock::time_point deadline) {
    std::string reply;
    while (reply.size() < longest_reply) {
        // Recomputed for each letter, so that a server sending one byte just before every timeout
        // cannot stretch the login beyond the deadline.
        const auto left = std::chrono::duration_cast<tcp_connection::milliseconds>(deadline - login_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        // Reading a single byte at a time lets done look at the reply after every letter and
        // leaves whatever follows the end unread.
        const auto letter = connection.receive(1, std::min(io_timeout, left), stop);
        if (!letter || letter->empty())
            return std::nullopt;
        // With carriage returns dropped, CR LF CR LF and LF LF both end in two line feeds, which
        // is what http_login waits for.
        if (letter->front() == '\r')
            continue;
        reply += letter->front();
        if (done(reply))
            return reply;
    }
    return std::nullopt;
}

// Why a reply that did not come failed: the deadline, or the connection.
int failed_reply(login_clock::time_point deadline, const std::atomic<bool>* stop) {
    // A stop outranks the deadline: a login that was called off reports a socket error even if its
    // time has also run out.
    const bool stopped = stop && *stop;
    return !stopped && login_clock::now() >= deadline ? source_timed_out : source_socket_error;
}

// Gives a whole header line with its line end, or an empty string, so update_metadata can insert
// it without a condition.
std::string authorization(const source_client& client) {
    return client.has_password ? "Authorization: Basic " + base64_encoded(client.user + ":" + client.password) + "\r\n"
                               : "";
}

// Sends the request headers, then reads up to the blank line that ends the answer's headers. Empty
// optional fields are left out altogether, except the name, which has a fallback. The deadline
// bounds the wait for the answer; each write has its own io_timeout.
int http_login(source_client& client, const std::atomic<bool>* stop, login_clock::time_point deadline) {
    tcp_connection& connection = client.connection;
    std::vector<std::string> lines = {"SOURCE " + client.mount + " HTTP/1.0\r\n"};
    if (client.has_password)
        lines.push_back(authorization(client));
    lines.push_back("ice-name: " + (client.name.empty() ? std::string("no name") : client.name) + "\r\n");
    if (!client.url.empty())
        lines.push_back("ice-url: " + client.url + "\r\n");
    if (!client.genre.empty())
        lines.push_back("ice-genre: " + client.genre + "\r\n");
    if (!client.audio_info.empty())
        lines.push_back("ice-audio-info: " + client.audio_info.joined(';') + "\r\n");
    lines.push_back("ice-public: " + std::to_string(client.is_public) + "\r\n");
    if (!client.description.empty())
        lines.push_back("ice-description: " + client.description + "\r\n");
    if (!client.agent.empty())
        lines.push_back("User-Agent: " + client.agent + "\r\n");
    if (client.format >= format_ogg && client.format <= format_aac_plus)
        lines.push_back(std::string("Content-Type: ") + http_types[client.format] + "\r\n");
    lines.push_back("\r\n");
    for (const auto& line : lines)
        if (!write_line(connection, line, stop))
            return source_socket_error;
    const auto reply = read_reply(
        connection, [](const std::string& text) { return text.size() >= 2 && text.ends_with("\n\n"); }, stop, deadline);
    if (!reply)
        return failed_reply(deadline, stop);
    const std::string status = reply->substr(0, reply->find('\n'));
    char protocol[64] = {}, code[64] = {}, reason[64] = {};
    // HTTP/1.0 200 OK splits into protocol, code and reason. All three words must be there, so a
    // status line without a reason counts as a failed login. The width 63 leaves room for the
    // terminator in each array.
    if (std::sscanf(status.c_str(), "%63s %63s %63s", protocol, code, reason) != 3)
        return source_login_failed;
    // A code that is not a number becomes 0 and so falls outside the accepted range of 200 to 299.
    const int number = std::atoi(code);
    return number >= 200 && number <= 299 ? source_ok : source_login_failed;
}

// ICY begins with the bare password on a line of its own, followed by the icy fields and an empty
// line. The server's answer is a single line, so the read ends at the first line feed.
int icy_login(source_client& client, const std::atomic<bool>* stop, login_clock::time_point deadline) {
    tcp_connection& connection = client.connection;
    std::vector<std::string> lines = {client.password + "\n"};
    // The formats between format_ac3 and format_aac_plus announce no content type here, though
    // http_login does announce theirs.
    if (client.format <= format_ac3 || client.format == format_aac_plus)
        lines.push_back(std::string("content-type:") + http_types[client.format] + "\r\n");
    lines.push_back("icy-name:" + (client.name.empty() ? std::string("unnamed") : client.name) + "\n");
    // A station list shows this homepage: without one from the user, none is announced.
    lines.push_back("icy-url:" + client.url + "\n");
    lines.push_back("icy-irc:\nicy-aim:\nicy-icq:\n");
    lines.push_back("icy-pub:" + std::to_string(client.is_public) + "\n");
    lines.push_back("icy-genre:" + (client.genre.empty() ? std::string("icecast") : client.genre) + "\n");
    // The bitrate is whatever set_audio_info stored under this key; without it the server is told
    // 0.
    const std::string* bitrate = client.audio_info.get("bitrate");
    lines.push_back("icy-br:" + (bitrate ? *bitrate : std::string("0")) + "\n");
    lines.push_back("\n");
    for (const auto& line : lines)
        if (!write_line(connection, line, stop))
            return source_socket_error;
    const auto reply = read_reply(
        connection, [](const std::string& text) { return text.ends_with("\n"); }, stop, deadline);
    if (!reply)
        return failed_reply(deadline, stop);
    // OK may stand anywhere in the line, so an answer such as OK2 is accepted too.
    return reply->find("OK") != std::string::npos ? source_ok : source_login_failed;
}

// A 32-bit count that wraps to 0 after about 49.7 days; source_sync allows for this in its
// subtraction.
std::uint32_t milliseconds_now() {
    return timeGetTime();
}

} // namespace

// A key occurs once: setting it again replaces the value and keeps its place in the order. The
// search is linear and case-sensitive.
void key_value_list::set(const std::string& key, const std::string& value) {
    for (auto& pair : pairs_)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    pairs_.emplace_back(key, value);
}

// The pointer leads into the list itself and may dangle after the next set, which can move the
// pairs.
const std::string* key_value_list::get(const std::string& key) const {
    for (const auto& pair : pairs_)
        if (pair.first == key)
            return &pair.second;
    return nullptr;
}

// Bitrate 128 and channels 2 joined with a semicolon give bitrate=128;channels=2. Keys and values
// are encoded first, so a separator or equals sign inside them cannot split a field. An empty list
// gives an empty string.
std::string key_value_list::joined(char separator) const {
    std::string text;
    for (const auto& [key, value] : pairs_) {
        if (!text.empty())
            text += separator;
        text += url_encoded(key) + "=" + url_encoded(value);
    }
    return text;
}

// Works on bytes and keeps just ASCII letters and digits: a space becomes %20, and a two-byte
// UTF-8 letter becomes two escapes.
std::string url_encoded(const std::string& text) {
    std::string out;
    for (const char letter : text) {
        // Without the unsigned type, a byte above 127 would be negative and print as eight
        // hexadecimal digits instead of two.
        const auto byte = static_cast<unsigned char>(letter);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
            out += letter;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", byte);
            out += escaped;
        }
    }
    return out;
}

source_client::source_client() = default;

// Defined here because format_sender.h is included, so the full type of what sender owns is known
// when it is destroyed.
source_client::~source_client() = default;

void network_start() {
    keep_winsock_started();
}

// Calls network_start itself, so a caller that gets its record here need not do so first.
std::unique_ptr<source_client> create_source_client() {
    network_start();
    return std::make_unique<source_client>();
}

int set_host(source_client& client, const char* host) {
    return set_text(client, client.host, host);
}

int set_port(source_client& client, int port) {
    if (client.connected)
        return settle(client, source_connected_already);
    // Keeps the low 16 bits: 73536 becomes 8000, and 65536 becomes 0, which source_open refuses.
    client.port = port & 0xFFFF;
    return settle(client, source_ok);
}

int set_password(source_client& client, const char* password) {
    const int code = set_text(client, client.password, password);
    // Kept apart from the text, so that an empty password still counts as one that was set;
    // source_open insists on this flag.
    if (code == source_ok)
        client.has_password = true;
    return code;
}

int set_mount(source_client& client, const char* mount) {
    const int code = set_text(client, client.mount, mount);
    // The request line needs a path, so live becomes /live and an empty mount becomes a single
    // slash.
    if (code == source_ok && !client.mount.starts_with('/'))
        client.mount.insert(0, "/");
    return code;
}

int set_name(source_client& client, const char* name) {
    return set_text(client, client.name, name);
}

int set_url(source_client& client, const char* url) {
    return set_text(client, client.url, url);
}

int set_genre(source_client& client, const char* genre) {
    return set_text(client, client.genre, genre);
}

int set_description(source_client& client, const char* description) {
    return set_text(client, client.description, description);
}

int set_user(source_client& client, const char* user) {
    return set_text(client, client.user, user);
}

int set_agent(source_client& client, const char* agent) {
    return set_text(client, client.agent, agent);
}

// The value is written as a digit into the login headers, hence the strict 0 or 1.
int set_public(source_client& client, int is_public) {
    if (client.connected)
        return settle(client, source_connected_already);
    if (is_public != 0 && is_public != 1)
        return settle(client, source_bad_arguments);
    client.is_public = is_public;
    return settle(client, source_ok);
}

// Being accepted here does not mean that the format has a sender: source_send handles one without.
int set_format(source_client& client, int format) {
    if (client.connected)
        return settle(client, source_connected_already);
    if (format < format_ogg || format > format_aac_plus)
        return settle(client, source_unsupported);
    client.format = format;
    return settle(client, source_ok);
}

int set_protocol(source_client& client, int protocol) {
    if (client.connected)
        return settle(client, source_connected_already);
    if (protocol != protocol_http && protocol != protocol_icy)
        return settle(client, source_unsupported);
    client.protocol = protocol;
    return settle(client, source_ok);
}

// A repeated key replaces its earlier value. The pairs go into ice-audio-info for HTTP, while ICY
// uses the bitrate alone.
int set_audio_info(source_client& client, const char* key, const char* value) {
    if (client.connected)
        return settle(client, source_connected_already);
    if (!key || !value)
        return settle(client, source_bad_arguments);
    client.audio_info.set(one_line(key), one_line(value));
    return settle(client, source_ok);
}

// Needs a host, a password and a nonzero port. Any failure after connecting closes the connection
// and leaves connected false, so the settings can be changed and the call repeated. An already
// connected client is refused without touching last_error.
int source_open(source_client& client, const std::atomic<bool>* stop) {
    if (client.connected)
        return source_connected_already;
    if (client.host.empty() || !client.has_password || client.port == 0)
        return settle(client, source_bad_arguments);
    const bool icy = client.protocol == protocol_icy;
    // Taken before the connection is made, so a slow look-up or connect uses up part of the time
    // left for the server's answer.
    const auto deadline = login_clock::now() + login_patience;
    // ICY sources log in one port above the configured one: 8001 for 8000. Metadata requests still
    // go to the configured port.
    if (!connect_to(client.connection, client.host, icy ? client.port + 1 : client.port, stop))
        return settle(client, source_cannot_connect);
    const int code = icy ? icy_login(client, stop, deadline) : http_login(client, stop, deadline);
    if (code != source_ok) {
        client.connection.close();
        return settle(client, code);
    }
    // The sender allocates memory; if that fails, the logged-in connection must be closed, since
    // connected is not set yet and source_close would refuse to act.
    try {
        client.sender = create_sender(client.format);
    } catch (const std::bad_alloc&) {
        client.connection.close();
        return settle(client, source_no_memory);
    }
    // Set last, when login and sender are both ready, because it opens source_send and locks the
    // setters.
    client.connected = true;
    return settle(client, source_ok);
}

int source_close(source_client& client) {
    if (!client.connected)
        return settle(client, source_not_connected);
    // The sender goes together with any half frame or page it holds, so the next source_open
    // starts with a fresh one.
    client.sender.reset();
    client.connection.close();
    client.connected = false;
    return settle(client, source_ok);
}

int source_send(source_client& client, const void* bytes, int length) {
    if (!client.connected)
        return settle(client, source_not_connected);
    // The first call starts the clock that source_sync measures from, even if it brings no data; 0
    // stands for not started.
    if (client.start_time == 0)
        client.start_time = milliseconds_now();
    if (length <= 0)
        return settle(client, source_ok);
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (client.sender)
        return settle(client, client.sender->send(client, data, static_cast<std::size_t>(length)));
    // A format without a sender goes out as it is, uncounted.
    return settle(client, send_bytes(client, data, static_cast<std::size_t>(length)) ? source_ok : source_socket_error);
}

// The senders and the raw path all write through here, so setting closing reaches every stream
// write, including one in the middle of a block.
bool send_bytes(source_client& client, const std::uint8_t* bytes, std::size_t length) {
    return client.connection.send(std::string_view(reinterpret_cast<const char*>(bytes), length), io_timeout,
                                  &client.closing);
}

// Blocks the sending thread until the audio sent so far would have been played. With 500000
// microseconds sent and 450 ms elapsed, it waits about 50 ms.
void source_sync(source_client& client) {
    constexpr std::int64_t step_ms = 10;
    // Nothing has been counted, either because no frame is complete yet or because the format has
    // no sender; such a stream is not paced here.
    if (client.sent_time == 0)
        return;
    while (!client.closing) {
        // The unsigned difference stays right across a wrap of the clock: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        const std::uint32_t elapsed = milliseconds_now() - static_cast<std::uint32_t>(client.start_time);
        // Signed, so that a stream running late gives a negative wait and returns at once.
        const std::int64_t wait =
            static_cast<std::int64_t>(client.sent_time / 1000) - static_cast<std::int64_t>(elapsed);
        if (wait <= 0)
            return;
        // Short steps let a set closing flag end the wait soon, and since the remainder is worked
        // out anew each time, an overlong Sleep does not add up.
        Sleep(static_cast<DWORD>(std::min(wait, step_ms)));
    }
}

// The answer is not read: source_ok means that the request was sent, not that the server accepted
// it. The result is returned without being stored in last_error, and no stop flag cuts the call
// short.
int update_metadata(source_client& client, const key_value_list& fields) {
    if (fields.empty())
        return source_no_memory;
    tcp_connection connection;
    if (!connect_to(connection, client.host, client.port))
        return source_cannot_connect;
    std::string request;
    // ICY takes the password as a query field, while HTTP names the mount and carries the login in
    // the Authorization header. The fields arrive encoded from joined.
    if (client.protocol == protocol_icy)
        request = "GET /admin.cgi?mode=updinfo&pass=" + url_encoded(client.password) + "&" + fields.joined('&') +
                  " HTTP/1.0\r\nUser-Agent: " + client.agent + " (Mozilla compatible)\r\n\r\n";
    else
        request = "GET /admin/metadata?mode=updinfo&mount=" + url_encoded(client.mount) + "&" + fields.joined('&') +
                  " HTTP/1.0\r\nUser-Agent: " + client.agent + "\r\n" + authorization(client) + "\r\n";
    return write_line(connection, request) ? source_ok : source_socket_error;
}

// Returns string constants, which the caller must not free. A null client is allowed and has its
// own text.
const char* error_text(const source_client* client) {
    if (!client)
        return "Invalid source client";
    switch (client->last_error) {
    case source_ok:
        return "No error";
    case source_bad_arguments:
        return "Nonsensical arguments";
    case source_cannot_connect:
        return "Couldn't connect";
    case source_login_failed:
        return "Login failed";
    case source_socket_error:
        return "Socket error";
    case source_timed_out:
        return "Timed out";
    case source_no_memory:
        return "Out of memory";
    case source_connected_already:
        return "Cannot set parameter while connected";
    case source_not_connected:
        return "Not connected";
    case source_unsupported:
        return "This client doesn't support the requested option";
    default:
        return "Unknown error";
    }
}

std::optional<std::string> fetch_reply(const std::string& host, int port, const std::string& request,
                                       const std::atomic<bool>* stop) {
    constexpr std::size_t longest = 65536;
    tcp_connection connection;
    if (!connect_to(connection, host, port, stop))
        return std::nullopt;
    std::optional<std::string> reply;
    // Sending is finished first, then the reply is read until the server closes its end, so no
    // content length has to be parsed.
    if (write_line(connection, request, stop) && connection.finish_sending()) {
        const auto deadline = login_clock::now() + login_patience;
        std::string text;
        std::optional<std::string> piece;
        for (tcp_connection::milliseconds left = login_patience; text.size() < longest && left.count() > 0;
             left = std::chrono::duration_cast<tcp_connection::milliseconds>(deadline - login_clock::now())) {
            // Ends on a failed or empty receive; whether that was a proper end is decided after
            // the loop.
            if (!(piece = connection.receive(1024, std::min(io_timeout, left), stop)) || piece->empty())
                break;
            text += *piece;
        }
        // A reply broken off by a timeout, a stop or an error is discarded. One that reaches the
        // bound is returned as far as it was read, and may exceed the bound by part of the last
        // piece.
        if (connection.ended_by_peer() || text.size() >= longest)
            reply = std::move(text);
    }
    connection.shut_down();
    return reply;
}

// Takes the number right after the body tag: a 200 reply with <body>12,1,34</body> gives 12.
// Another status, no body tag or a body that starts with anything but a digit gives nothing, which
// keeps a failed request distinct from 0 listeners.
std::optional<int> shoutcast_listeners(const std::string& reply) {
    int status = 0;
    // The first word is skipped and not counted by sscanf, so 1 means that the status was read,
    // whether the line begins with HTTP/1.0 or ICY.
    if (std::sscanf(reply.c_str(), " %*s %d", &status) != 1 || status != 200)
        return std::nullopt;
    // Lowered so that the tags are found in any case; the digits are not affected.
    std::string lowered = reply;
    for (char& letter : lowered)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto body = lowered.find("<body>");
    if (body == std::string::npos)
        return std::nullopt;
    const auto end = lowered.find("</body>", body);
    // Skips the 6 letters of the opening tag. Without a closing tag the rest of the reply is
    // taken.
    const std::string fields = lowered.substr(body + 6, end == std::string::npos ? std::string::npos : end - body - 6);
    if (fields.empty() || !std::isdigit(static_cast<unsigned char>(fields[0])))
        return std::nullopt;
    // Conversion stops at the first letter that is not a digit, here the comma after the first
    // field.
    return std::atoi(fields.c_str());
}
