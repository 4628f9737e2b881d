// Internet radio and other audio served over HTTP. A receive thread strips the metadata and fills a bounded queue, from
// which the decoder reads. The two threads share the queue and the atomic flags, nothing else.
#pragma once

#include "common/core/sync_chunk.h"
#include "common/core/thread.h"
#include "contracts/stream.h"
#include "plugins/input/http/buffering_pass.h"
#include "plugins/input/http/stream_status.h"
#include "shared/network/chunked_decoder.h"
#include "shared/network/icy_demuxer.h"

class http_stream final : public created_component<stream>, private thread, private icy_demuxer::receiver {
public:
    ~http_stream() override { close(); }

    bool open(const wchar_t* location) override;
    void close() override;
    int read(void* buffer, int bytes) override { return fifo_.read(buffer, bytes); }
    int peek(void* buffer, int bytes) override { return fifo_.peek(buffer, bytes); }
    int seek(std::int64_t, int) override { return 0; }
    std::int64_t get_size() override { return content_length_; }
    bool can_seek() override { return false; }
    std::int64_t tell() override { return 0; }
    int get_buffered() override { return fifo_.size(); }
    bool is_finished() override;
    bool start() override;

private:
    void accept_response(std::string_view url, const http_head& head);
    bool wait_for_first_audio();

    int run() override;
    bool receive_piece();
    bool take_body(std::string_view bytes);
    bool has_all_audio() const;
    bool advance_buffering();
    void end_buffering();
    void on_audio(std::string_view bytes) override;
    void on_metadata(std::optional<std::string_view> title) override;
    bool is_live() const { return content_length_ == 0; }

    sync_chunk fifo_;
    std::atomic<bool> running_ = false;
    bool starved_ = false;         // the reader has asked for more after the end
    bool connection_lost_ = false; // the server ended or broke the connection before the end of the audio
    int capacity_ = 0;
    std::int64_t content_length_ = 0;

    tcp_connection connection_;
    std::string body_start_;
    std::optional<chunked_decoder> chunks_;
    icy_demuxer demuxer_;
    std::int64_t received_bytes_ = 0;
    std::optional<buffering_pass> pass_;
    stream_status status_;
};
