// Hears what the network streams of one player learn while they play.
//
// Calls come on the thread that opens the stream and on the stream's own threads; their arguments are valid during the
// call only.
#pragma once

#include "contracts/component.h"
#include "contracts/info_list.h"

#include <cstdint>

enum class stream_title_kind : int {
    song = 0,
    station = 1, // the station's name, or why the connection failed
};

enum class buffering_state : int { started = 0, progress = 1, finished = 2 };

class stream_listener : public component {
public:
    static constexpr GUID kind = make_guid("{56CA3430-7636-477F-8E7F-4A4FD863F433}");

    // False for a listener of the mini player.
    virtual bool is_main_player() = 0;

    // The text holds from the given byte of the stream's audio on, metadata not counted; 0 means at once.
    virtual void on_stream_title(stream_title_kind, const wchar_t* /*text*/, std::int64_t /*position*/) {}
    // `percent` of the prebuffer is 0 unless the state is `progress`.
    virtual void on_buffering(buffering_state, int /*percent*/) {}
    // The stream's status rows.
    virtual void on_stream_info(const info_list& /*rows*/) {}
};
