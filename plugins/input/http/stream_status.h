// What a network stream has learnt about its station, and the telling of it to the listeners of one player.
// Used by the thread that opens the stream, and after that by the receive thread alone.
#pragma once

#include "contracts/stream_listener.h"
#include "shared/network/http_head.h"

class stream_status {
public:
    // Forgets all, and takes the listeners of that player.
    void begin(bool main_player);

    void report_error(const wchar_t* text);
    void report_station(std::string_view url, const std::wstring& content_type, const http_head& head);
    void report_audio(std::int64_t received_bytes);
    // The title holds from the given byte of the audio on.
    void report_metadata(std::optional<std::string_view> title, std::int64_t position);
    void report_buffering(buffering_state state, int percent = 0);

private:
    void tell_title(stream_title_kind kind, const std::wstring& text, std::int64_t position = 0);
    void tell_rows();

    std::vector<component_ptr<stream_listener>> listeners_;
    info_list rows_;
    bool has_metadata_ = false;
    std::int64_t metadata_count_ = 0;
};

// 0 for a stream that carries no metadata.
std::int64_t metadata_interval_of(const http_head& head);
