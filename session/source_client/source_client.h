// The broadcast source client: logs in to an Icecast server (HTTP source login) or a SHOUTcast server (ICY login on
// port + 1), sends the encoded stream at the pace of real time and sends title updates. Plain functions on one record,
// over a tcp_connection. A record sends from one thread; title updates and the listener monitor only read fields that
// no longer change once it is open. No socket call waits without a time-out, so that a silent server cannot hold a
// thread for good; a wait that is given a stop flag looks at it in short steps, and a send gives up at once when the
// connection is closing.
#pragma once

#include "shared/network/tcp_connection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum source_error : int {
    source_ok = 0,
    source_bad_arguments = -1,
    source_cannot_connect = -2,
    source_login_failed = -3,
    source_socket_error = -4,
    source_no_memory = -5,
    source_timed_out = -6,
    source_connected_already = -7,
    source_not_connected = -8,
    source_unsupported = -9,
};

enum source_protocol : int { protocol_http = 0, protocol_icy = 2 };
enum source_format : int {
    format_ogg = 0,
    format_mpeg = 1,
    format_aac = 2,
    format_ac3 = 3,
    format_mp4 = 4,
    format_musepack = 5,
    format_flac = 6,
    format_aac_plus = 7,
};

// Ordered pairs; setting a present key replaces its value in place.
class key_value_list {
public:
    void set(const std::string& key, const std::string& value);
    const std::string* get(const std::string& key) const;
    bool empty() const { return pairs_.empty(); }
    // Each key and value URL-encoded, as key=value, joined by `separator`.
    std::string joined(char separator) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// Letters and digits stay; every other byte becomes "%" and two lowercase hexadecimal digits.
std::string url_encoded(const std::string& text);

class format_sender;

struct source_client {
    std::string host = "localhost";
    int port = 8000;
    std::string password;
    bool has_password = false;
    int protocol = protocol_http;
    int format = format_ogg;
    key_value_list audio_info;
    std::string agent = "VuMo Cast";
    std::string mount;
    std::string name, url, genre, description;
    std::string user = "source";
    int is_public = 0;
    bool connected = false;
    tcp_connection connection;
    std::unique_ptr<format_sender> sender;
    std::uint64_t start_time = 0; // milliseconds
    std::uint64_t sent_time = 0;  // microseconds of media
    int last_error = 0;
    // Set from any thread when the connection is about to close: a send then no longer waits for room in the socket,
    // which a server that has stopped reading never makes, nor for the pace of real time.
    std::atomic<bool> closing = false;

    source_client();
    ~source_client();
};

// How long a connection, a login reply or the room for one write may take.
inline constexpr int source_connect_timeout_ms = 5000;
inline constexpr int source_io_timeout_ms = 10000;
// How long a whole login may take, from the connection to the last letter of the server's answer.
inline constexpr int source_login_timeout_ms = 10000;

void network_start();

std::unique_ptr<source_client> create_source_client();

int set_host(source_client& client, const char* host);
int set_port(source_client& client, int port);
int set_password(source_client& client, const char* password);
int set_mount(source_client& client, const char* mount);
int set_name(source_client& client, const char* name);
int set_url(source_client& client, const char* url);
int set_genre(source_client& client, const char* genre);
int set_description(source_client& client, const char* description);
int set_user(source_client& client, const char* user);
int set_agent(source_client& client, const char* agent);
int set_public(source_client& client, int is_public);
int set_format(source_client& client, int format);
int set_protocol(source_client& client, int protocol);
int set_audio_info(source_client& client, const char* key, const char* value);

// Gives up as soon as `stop` is set while it connects or waits for the server's answer.
int source_open(source_client& client, const std::atomic<bool>* stop = nullptr);
int source_close(source_client& client);
int source_send(source_client& client, const void* bytes, int length);
// Sleeps until the wall clock has reached the media time sent, or until the connection is closing.
void source_sync(source_client& client);
int update_metadata(source_client& client, const key_value_list& fields);

const char* error_text(const source_client* client);

// The whole reply to one request, with the time-outs of a login and at most 64 KB; nothing when it fails or when
// `stop` is set while it waits for the server.
std::optional<std::string> fetch_reply(const std::string& host, int port, const std::string& request,
                                       const std::atomic<bool>* stop = nullptr);
// The listener count of a SHOUTcast status page "/7.html": the first field of its comma-separated body.
std::optional<int> shoutcast_listeners(const std::string& reply);
