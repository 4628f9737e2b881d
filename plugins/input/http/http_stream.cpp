#include "plugins/input/http/http_stream.h"

#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/stream_failures.h"
#include "plugins/input/http/http_request.h"
#include "plugins/input/http/http_settings.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int piece_size = 1024;
constexpr int low_water_bytes = 8192;
constexpr auto first_audio_patience = 10s;
constexpr auto poll_interval = 10ms;

// Every path is offered to every stream. These are no mistyped addresses, so the user hears nothing of them here.
bool is_for_another_stream(std::wstring_view path) {
    constexpr std::wstring_view schemes[] = {L"ftp://", L"mms://", L"mmst://", L"mmsu://", L"mmsh://", L"cdda://"};
    return path.find(L"://") == path.npos ||
           std::ranges::any_of(schemes, [&](auto scheme) { return path.starts_with(scheme); });
}

} // namespace

bool http_stream::open(const wchar_t* location) {
    close();
    if (is_for_another_stream(location))
        return false;
    const http_settings settings = http_settings::load_settings();
    capacity_ = settings.buffer_kb * http_settings::bytes_per_kb;
    status_.begin(main_player);

    std::string url = fits_ansi(location) ? to_ansi(location) : to_utf8(location);
    http_answer answer = request_stream(connection_, url, settings.wants_metadata);
    // Nobody waits to hear why a connection that was given up did not come about.
    if (answer.error && !stop_signal::is_set())
        status_.report_error(answer.error);
    if (!answer.head)
        return false;
    path = location;
    accept_response(answer.url, *answer.head);

    running_ = true;
    if (!create())
        return false;
    if (wait_for_first_audio())
        return true;
    // A connection that ended has said so itself. The receive thread is ended first, as the status is its own.
    running_ = false;
    wait();
    if (!connection_lost_ && !stop_signal::is_set())
        status_.report_error(fifo_.size() == 0 ? stream_failure::no_audio : stream_failure::too_slow);
    return false;
}

void http_stream::close() {
    running_ = false;
    wait();
    connection_.close();
}

// What was received is played first, however the connection ended.
bool http_stream::is_finished() {
    return !running_ && (starved_ || fifo_.size() == 0);
}

bool http_stream::start() {
    buffering = true;
    starved_ = !running_;
    if (starved_)
        buffering = false;
    return !starved_;
}

void http_stream::accept_response(std::string_view url, const http_head& head) {
    bool chunked = equal_ignoring_case(head.field("Transfer-Encoding").value_or(""), "chunked");
    chunks_ = chunked ? std::optional(chunked_decoder()) : std::nullopt;
    content_length_ = chunked ? 0 : head.number("Content-Length");
    demuxer_ = icy_demuxer(metadata_interval_of(head));
    body_start_ = head.body_start();
    received_bytes_ = 0;
    starved_ = false;
    connection_lost_ = false;
    fifo_.flush();
    if (head.status()) {
        content_type = lower_case(from_ansi(head.field("Content-Type").value_or("audio/mpeg")));
        status_.report_station(url, content_type, head);
    }
}

bool http_stream::wait_for_first_audio() {
    const auto deadline = std::chrono::steady_clock::now() + first_audio_patience;
    while (running_ && fifo_.size() < low_water_bytes && std::chrono::steady_clock::now() < deadline &&
           !stop_signal::is_set()) {
        Sleep(poll_interval.count());
        utility::message_pump();
    }
    bool is_whole_short_file = !is_live() && fifo_.size() >= content_length_;
    return fifo_.size() >= low_water_bytes || is_whole_short_file;
}

int http_stream::run() {
    buffering = is_live();
    bool more = take_body(body_start_);
    while (more && running_)
        more = advance_buffering() && receive_piece();
    if (connection_lost_)
        status_.report_error(stream_failure::connection_lost);
    connection_.close();
    running_ = false;
    end_buffering();
    return 0;
}

// This and the two below are false when no more audio will come.
bool http_stream::receive_piece() {
    if (fifo_.size() + piece_size > capacity_) {
        Sleep(poll_interval.count());
        return true;
    }
    auto piece = connection_.receive(piece_size, poll_interval);
    if (!piece)
        connection_lost_ = !has_all_audio();
    return piece && take_body(*piece);
}

bool http_stream::take_body(std::string_view bytes) {
    if (!bytes.empty()) {
        if (chunks_)
            demuxer_.feed(chunks_->decode(bytes), *this);
        else
            demuxer_.feed(bytes, *this);
        status_.report_piece(received_bytes_);
    }
    return !has_all_audio();
}

bool http_stream::has_all_audio() const {
    if (chunks_)
        return chunks_->has_ended();
    return !is_live() && received_bytes_ >= content_length_;
}

bool http_stream::advance_buffering() {
    if (is_live() && fifo_.size() < low_water_bytes)
        buffering = true;
    if (buffering && !pass_) {
        pass_.emplace(received_bytes_, is_live() && received_bytes_ >= low_water_bytes);
        status_.report_buffering(buffering_state::started);
    }
    if (!pass_ || !pass_->is_report_due())
        return true;

    int target = std::min(http_settings::current().prebuffer_kb * http_settings::bytes_per_kb, capacity_ - piece_size);
    int percent = int(std::min(100LL * fifo_.size() / target, 100LL));
    status_.report_buffering(buffering_state::progress, percent);
    if (percent < 100)
        return !pass_->has_stalled(received_bytes_);
    end_buffering();
    return true;
}

void http_stream::end_buffering() {
    if (pass_)
        status_.report_buffering(buffering_state::finished);
    pass_.reset();
    buffering = false;
}

void http_stream::on_audio(std::string_view bytes) {
    if (bytes.empty())
        return;
    fifo_.write(bytes.data(), int(bytes.size()));
    received_bytes_ += bytes.size();
}

void http_stream::on_metadata(std::optional<std::string_view> title) {
    status_.note_metadata(title, received_bytes_);
}
