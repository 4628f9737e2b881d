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
    // Of every metadata block; the title holds from the given byte of the audio on. Told with the piece.
    void note_metadata(std::optional<std::string_view> title, std::int64_t position);
    // After each piece that the connection brought. A station may put a block after every byte of its audio, so a
    // piece tells only its newest title, and its rows once.
    void report_piece(std::int64_t received_bytes);
    void report_buffering(buffering_state state, int percent = 0);

private:
    void tell_title(stream_title_kind kind, const std::wstring& text, std::int64_t position = 0);
    void tell_rows();

    std::vector<component_ptr<stream_listener>> listeners_;
    info_list rows_;
    bool has_metadata_ = false;
    std::int64_t metadata_count_ = 0;
    std::int64_t metadata_told_ = 0;
    // The newest title that has not been told yet.
    bool has_title_ = false;
    std::string title_;
    std::int64_t title_position_ = 0;
};

// 0 for a stream that carries no metadata.
std::int64_t metadata_interval_of(const http_head& head);
