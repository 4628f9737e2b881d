// Saves one internet radio stream to a file as its bytes arrive, without decoding, and notes each stream title with
// the seconds of audio saved before it, for the cue sheet that `close` writes. `open` and `close` are called from one
// thread at a time (the window connects on a thread of its own, since `open` waits on the station); the receive loop
// runs on a thread of its own, which `close` ends by clearing `running`.
#pragma once

#include "plugins/utility/vumo_ripper/frame_counting_writer.h"
#include "shared/network/icy_demuxer.h"
#include "shared/network/tcp_connection.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// `not_a_station` is an answer without the status line of HTTP or ICY: the server is no radio station, and what it
// sends is not saved as one. `secure_address` is an https:// address, given or redirected to, which the ripper cannot
// reach.
enum class rip_result : int {
    started = 0,
    bad_address = -1,
    no_connection = -2,
    no_file = -3,
    not_a_station = -4,
    secure_address = -5,
};

class stream_ripper final : private icy_demuxer::receiver {
public:
    stream_ripper() = default;
    stream_ripper(const stream_ripper&) = delete;
    stream_ripper& operator=(const stream_ripper&) = delete;
    ~stream_ripper();

    // `target_base` is the folder, a backslash and the file name without extension.
    rip_result open(const std::wstring& url, const std::wstring& target_base, bool want_metadata);
    // Ends the connection, writes the cue sheet of the titles noted, and closes the file. Harmless twice.
    void close();

    bool is_running() const { return running_; }
    // The file took fewer bytes than it was given, as on a full disk: the saving has ended.
    bool write_failed() const { return write_failed_; }
    // The station has sent no audio of its type for as long as the player searches one: the saving has ended.
    bool is_undecodable() const { return undecodable_; }
    std::int64_t total_bytes() const { return total_bytes_; }
    const std::wstring& target_path() const { return target_path_; }

private:
    void receive_loop();
    void on_audio(std::string_view bytes) override;
    void on_metadata(std::optional<std::string_view> title) override;
    void note_title(const std::wstring& title);

    tcp_connection connection_;
    std::thread receiver_;
    std::atomic<bool> running_ = false;
    std::atomic<std::int64_t> total_bytes_ = 0;
    std::wstring url_;
    std::wstring station_name_;
    std::wstring target_path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<frame_counting_writer> writer_;
    icy_demuxer demuxer_;
    std::atomic<bool> write_failed_ = false;
    std::atomic<bool> undecodable_ = false;
    // The station's name stands for the audio before the first block; that block's title takes its place.
    bool provisional_title_ = false;
    std::vector<std::wstring> titles_;
    std::vector<double> times_;
};
