// A client of the CDDB protocol over HTTP: the mirror sites of a server, its status, the discs that match a table
// of contents, and one disc's entry in the xmcd format. Each request is a connection of its own, and blocks the
// calling thread for at most three seconds of silence and ten seconds in all; it ends at once when the thread's
// `stop_signal` is set. One thread uses a client at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct cddb_site {
    std::wstring host;
    int port = 80;
    std::wstring path = L"/~cddb/cddb.cgi";
    bool north = true;
    int latitude = 0; // minutes
    bool east = true;
    int longitude = 0;
    std::wstring description;
};

struct cddb_match {
    std::wstring category;
    std::uint32_t disc_id = 0;
    std::wstring artist;
    std::wstring title;
};

struct cddb_disc_record {
    std::vector<int> frame_offsets;
    int disc_length = 0;
    int revision = 0;
    std::wstring client_name, client_version, client_comment;
    std::uint32_t disc_id = 0;
    std::wstring artist, album;
    std::vector<std::wstring> track_titles;
    std::wstring extended_data;
    std::vector<std::wstring> extended_tracks;
    std::vector<int> play_order;
    int year = 0;
    std::wstring genre;
};

struct msf_time {
    int minutes = 0, seconds = 0, frames = 0;
};

// The time of a sector, the two seconds of lead-in added.
msf_time msf_of_sector(std::int64_t sector);
// The CDDB disc id of track starts followed by the lead-out.
std::uint32_t cddb_disc_id_of(const std::vector<msf_time>& times);

class cddb_client {
public:
    static constexpr int idle_timeout_ms = 3000;
    // For a whole reply, which a server could otherwise stretch without end a byte at a time.
    static constexpr int reply_deadline_ms = 10'000;
    static constexpr int max_tracks = 100;

    void set_proto_level(int level) { proto_level_ = level; }
    // Level 6 servers send UTF-8; otherwise texts are in the system's code page.
    void set_utf8_texts(bool utf8) { utf8_texts_ = utf8; }
    bool get_sites(const std::wstring& host, const std::wstring& path, int port, std::vector<cddb_site>& sites);
    bool get_stat(const cddb_site& site);
    bool query(const cddb_site& site, std::uint32_t disc_id, const std::vector<msf_time>& times,
               std::vector<cddb_match>& matches);
    // Whether the last query got no reply of the protocol at all, in place of matches or of "no match".
    bool query_unanswered() const { return query_unanswered_; }
    bool read_entry(const cddb_site& site, const cddb_match& match, cddb_disc_record& record);

    std::string hello_text() const;

private:
    enum class mode { whole, query };
    // The reply's body, or nothing on any failure.
    std::optional<std::string> request(const std::wstring& host, int port, const std::string& request_line, mode how);

    int proto_level_ = 6;
    bool utf8_texts_ = false;
    bool query_unanswered_ = false;
};

// The reply parsers, for replies already received.
bool parse_sites(std::string_view body, std::vector<cddb_site>& sites);
// 1 with matches, 0 for "no match", -1 for a failure.
int parse_query(std::string_view body, std::vector<cddb_match>& matches, bool utf8_texts = false);
bool parse_entry(std::string_view body, cddb_disc_record& record, bool utf8_texts = false);
