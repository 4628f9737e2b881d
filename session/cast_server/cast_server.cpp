#include "session/cast_server/cast_server.h"

#include "common/core/text.h"
#include "common/core/xml_edit.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

namespace {

// The value of a header line, or empty.
std::string header(const std::string& head, const std::string& name) {
    const std::vector<std::string_view> lines = split(std::string_view(head), '\n');
    for (std::size_t index = 1; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        if (!starts_with_ignoring_case(line, name + ":"))
            continue;
        line.remove_prefix(name.size() + 1);
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        return std::string(line.substr(0, line.find('\r')));
    }
    return {};
}

std::string url_decoded(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            out += text[at] == '+' ? ' ' : text[at];
        }
    }
    return out;
}

std::string query_value(const std::string& target, const std::string& key) {
    const auto question = target.find('?');
    if (question == std::string::npos)
        return {};
    std::size_t at = question + 1;
    while (at < target.size()) {
        const auto end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        if (pair.compare(0, key.size() + 1, key + "=") == 0)
            return url_decoded(pair.substr(key.size() + 1));
        at = end + 1;
    }
    return {};
}

bool send_all(SOCKET socket, const char* bytes, std::size_t length) {
    while (length > 0) {
        const int sent = ::send(socket, bytes, static_cast<int>(std::min<std::size_t>(length, 65536)), 0);
        if (sent <= 0)
            return false;
        bytes += sent;
        length -= sent;
    }
    return true;
}

bool send_text(SOCKET socket, const std::string& text) {
    return send_all(socket, text.data(), text.size());
}

void set_timeouts(SOCKET socket, int milliseconds) {
    const DWORD timeout = milliseconds;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
}

// Also wakes the thread that waits on it: shutting the socket down alone does not always.
void end_connection(SOCKET socket) {
    shutdown(socket, SD_BOTH);
    CancelIoEx(reinterpret_cast<HANDLE>(socket), nullptr);
}

// The request head up to its blank line, within the bounds of size and time; empty when it fails. A client that
// trickles its head in is given no more time than one that sends nothing.
std::string read_head(SOCKET socket) {
    const ULONGLONG deadline = GetTickCount64() + cast_server::request_timeout_ms;
    std::string head;
    char letter;
    while (head.size() < cast_server::longest_request && GetTickCount64() < deadline &&
           recv(socket, &letter, 1, 0) == 1) {
        head += letter;
        if (head.ends_with("\r\n\r\n") || head.ends_with("\n\n"))
            return head;
    }
    return {};
}

// "StreamTitle='…';" in a block of sixteen-byte units, led by its length in units.
std::string metadata_block(const std::string& title) {
    std::string text = "StreamTitle='";
    for (const char letter : title)
        if (letter != '\'' && letter != '\r' && letter != '\n')
            text += letter;
    text += "';";
    text.resize(std::min<std::size_t>(text.size(), 255 * 16));
    const std::size_t units = (text.size() + 15) / 16;
    text.resize(units * 16, '\0');
    return std::string(1, static_cast<char>(units)) + text;
}

} // namespace

cast_server_config read_cast_server_config(const std::wstring& path) {
    cast_server_config config;
    xml_edit document;
    document.open(path);
    std::string value;
    if (const auto node = document.find_node("hostname"); node && document.get_node_value(node, value))
        config.hostname = value;
    if (const auto node = document.find_node("source-password"); node && document.get_node_value(node, value))
        config.source_password = value;
    if (const auto socket = document.find_node("listen-socket"))
        for (const auto child : socket.children())
            if (equal_ignoring_case(child.name(), std::string_view("port")) && document.get_node_value(child, value)) {
                config.port = std::atoi(value.c_str());
                break;
            }
    if (const auto node = document.find_node("clients"); node && document.get_node_value(node, value))
        config.clients = std::atoi(value.c_str());
    return config;
}

struct cast_server::listener {
    SOCKET socket;
    bool wants_metadata;
    std::mutex lock;
    std::condition_variable ready;
    std::deque<char> queue;
    bool dropped = false;
    std::string title;
    std::thread writer;
};

cast_server::cast_server(cast_server_config config) : config_(std::move(config)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

cast_server::~cast_server() {
    stop();
    WSACleanup();
}

int cast_server::port() const {
    sockaddr_in address{};
    int size = sizeof address;
    if (listening_ == INVALID_SOCKET || getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

bool cast_server::start() {
    listening_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listening_ == INVALID_SOCKET)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(config_.port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening_, SOMAXCONN) != 0) {
        closesocket(listening_);
        listening_ = INVALID_SOCKET;
        return false;
    }
    running_ = true;
    acceptor_ = std::thread([this] { accept_loop(); });
    return true;
}

void cast_server::stop() {
    if (!running_.exchange(false))
        return;
    if (acceptor_.joinable())
        acceptor_.join();
    closesocket(listening_);
    std::unique_lock hold(lock_);
    for (const SOCKET socket : open_sockets_)
        end_connection(socket);
    finished_.wait(hold, [&] { return connections_ == 0; });
    listening_ = INVALID_SOCKET;
}

// Closing a socket does not always wake a thread blocked in accept, so the loop looks up every 100 ms.
void cast_server::accept_loop() {
    while (running_) {
        fd_set waiting;
        FD_ZERO(&waiting);
        FD_SET(listening_, &waiting);
        timeval pause{0, 100000};
        if (select(0, &waiting, nullptr, nullptr, &pause) != 1)
            continue;
        const SOCKET connection = accept(listening_, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            continue;
        std::lock_guard hold(lock_);
        if (!running_) {
            closesocket(connection);
            continue;
        }
        // Each connection costs a thread; those that have not yet said what they want make room for a newcomer.
        if (pending_.size() >= most_pending_requests) {
            end_connection(pending_.front());
            pending_.pop_front();
        }
        try {
            std::thread([this, connection] {
                serve(connection);
                std::lock_guard ended(lock_);
                std::erase(open_sockets_, connection);
                closesocket(connection);
                if (--connections_ == 0)
                    finished_.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            closesocket(connection);
            continue;
        }
        ++connections_;
        open_sockets_.push_back(connection);
        pending_.push_back(connection);
    }
}

void cast_server::serve(SOCKET connection) {
    set_timeouts(connection, request_timeout_ms);
    const std::string head = read_head(connection);
    {
        std::lock_guard hold(lock_);
        std::erase(pending_, connection);
    }
    if (head.empty())
        return;
    const auto first_end = head.find_first_of("\r\n");
    const std::string request_line = head.substr(0, first_end);
    const auto space = request_line.find(' ');
    const auto second = request_line.find(' ', space + 1);
    if (space == std::string::npos || second == std::string::npos)
        return void(send_text(connection, "HTTP/1.0 400 Bad Request\r\n\r\n"));
    const std::string method = request_line.substr(0, space);
    const std::string target = request_line.substr(space + 1, second - space - 1);
    if (method == "SOURCE" || method == "PUT")
        return serve_source(connection, target, head);
    if (method != "GET")
        return void(send_text(connection, "HTTP/1.0 405 Method Not Allowed\r\n\r\n"));
    if (target.starts_with("/admin/metadata"))
        return serve_metadata(connection, target, head);
    serve_listener(connection, target.substr(0, target.find('?')), header(head, "Icy-MetaData") == "1");
}

bool cast_server::authorised(const std::string& head) const {
    return header(head, "Authorization") == "Basic " + base64_encoded("source:" + config_.source_password);
}

void cast_server::serve_source(SOCKET connection, const std::string& mount, const std::string& head) {
    if (!authorised(head))
        return void(
            send_text(connection, "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"VuMo Cast\"\r\n\r\n"));
    {
        std::lock_guard hold(lock_);
        if (source_on_)
            return void(send_text(connection, "HTTP/1.0 403 Mountpoint in use\r\n\r\n"));
        source_on_ = true;
        mount_ = mount;
        const std::string type = header(head, "Content-Type");
        content_type_ = type.empty() ? "audio/mpeg" : type;
        station_ = header(head, "ice-name");
        title_.clear();
    }
    send_text(connection, "HTTP/1.0 200 OK\r\n\r\n");
    // A source may pause for a while, but not for good.
    set_timeouts(connection, 60000);
    std::vector<char> buffer(16384);
    while (running_) {
        const int received = recv(connection, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (received <= 0)
            break;
        distribute(buffer.data(), static_cast<std::size_t>(received));
    }
    std::list<std::shared_ptr<listener>> ended;
    {
        std::lock_guard hold(lock_);
        source_on_ = false;
        ended.swap(listeners_);
        listener_count_ = 0;
    }
    for (const auto& each : ended) {
        {
            std::lock_guard hold(each->lock);
            each->dropped = true;
        }
        each->ready.notify_one();
    }
}

void cast_server::serve_metadata(SOCKET connection, const std::string& target, const std::string& head) {
    if (!authorised(head))
        return void(send_text(connection, "HTTP/1.0 401 Unauthorized\r\n\r\n"));
    {
        std::lock_guard hold(lock_);
        if (!source_on_ || query_value(target, "mount") != mount_)
            return void(send_text(connection, "HTTP/1.0 404 Not Found\r\n\r\n"));
        title_ = query_value(target, "song");
        for (const auto& each : listeners_) {
            std::lock_guard listener_hold(each->lock);
            each->title = title_;
        }
    }
    send_text(connection,
              "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<iceresponse><return>1</return></iceresponse>");
}

void cast_server::distribute(const char* bytes, std::size_t length) {
    std::lock_guard hold(lock_);
    for (auto each = listeners_.begin(); each != listeners_.end();) {
        bool keep = true;
        {
            std::lock_guard listener_hold((*each)->lock);
            if ((*each)->dropped || (*each)->queue.size() + length > listener_queue_bytes) {
                (*each)->dropped = true;
                keep = false;
            } else {
                (*each)->queue.insert((*each)->queue.end(), bytes, bytes + length);
            }
        }
        (*each)->ready.notify_one();
        if (keep) {
            ++each;
        } else {
            end_connection((*each)->socket);
            each = listeners_.erase(each);
            --listener_count_;
        }
    }
}

void cast_server::serve_listener(SOCKET connection, const std::string& mount, bool wants_metadata) {
    auto reader = std::make_shared<listener>();
    reader->socket = connection;
    reader->wants_metadata = wants_metadata;
    std::string reply;
    {
        // Under the same lock as the source's end, which lets go of every listener that it finds.
        std::lock_guard hold(lock_);
        if (!source_on_ || mount != mount_)
            return void(send_text(connection, "HTTP/1.0 404 Not Found\r\n\r\n"));
        if (listener_count_ >= config_.clients)
            return void(send_text(connection, "HTTP/1.0 503 Too many listeners\r\n\r\n"));
        reply = "HTTP/1.0 200 OK\r\nContent-Type: " + content_type_ + "\r\nicy-name: " + station_ +
                "\r\nCache-Control: no-cache\r\n";
        if (wants_metadata)
            reply += "icy-metaint: " + std::to_string(icy_metaint) + "\r\n";
        reply += "\r\n";
        reader->title = title_;
        listeners_.push_back(reader);
        ++listener_count_;
    }
    // A listener whose network takes a block for longer than this is as good as gone.
    set_timeouts(connection, 10000);
    bool ok = send_text(connection, reply);
    std::size_t until_metadata = icy_metaint;
    std::vector<char> chunk;
    while (ok) {
        std::string title;
        {
            std::unique_lock hold(reader->lock);
            reader->ready.wait(hold, [&] { return reader->dropped || !reader->queue.empty(); });
            if (reader->dropped && reader->queue.empty())
                break;
            const std::size_t take =
                wants_metadata ? std::min(reader->queue.size(), until_metadata) : reader->queue.size();
            chunk.assign(reader->queue.begin(), reader->queue.begin() + take);
            reader->queue.erase(reader->queue.begin(), reader->queue.begin() + take);
            title = reader->title;
            if (reader->dropped)
                break;
        }
        ok = send_all(connection, chunk.data(), chunk.size());
        if (wants_metadata && ok) {
            until_metadata -= chunk.size();
            if (until_metadata == 0) {
                ok = send_text(connection, metadata_block(title));
                until_metadata = icy_metaint;
            }
        }
    }
    std::lock_guard hold(lock_);
    if (const auto found = std::find(listeners_.begin(), listeners_.end(), reader); found != listeners_.end()) {
        listeners_.erase(found);
        --listener_count_;
    }
}
