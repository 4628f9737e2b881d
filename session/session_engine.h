// The session engine: the one session_sink. It owns the capture source from `open_source` to `close` and, while a
// session is started, the encoder and the mixing thread, which sums the sound sources block by block and encodes the
// sum. The sources are FIFOs of 16-bit stereo PCM at 44100 Hz, one for each playback session (filled by the player
// taps) and one for the captured sound. The engine lock guards the FIFO list, the message list and the current file;
// the flags are atomic and read without it.
#pragma once

#include "common/core/critsec.h"
#include "common/core/sync_chunk.h"
#include "contracts/audio_format.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr audio_format mix_format{2, 44100, 16};
inline constexpr int mix_block_bytes = 2048;

struct session_engine_state {
    std::atomic<bool> running = false;
    std::atomic<bool> paused = false;
    std::atomic<int> capture_method = 0;
    std::atomic<bool> voice_on = false;
    // Set when a start is given up, so that a login still waiting on the server ends at once; cleared by the next open.
    std::atomic<bool> abandoning = false;

    critsec lock;
    std::vector<std::unique_ptr<sync_chunk>> fifos;
    std::wstring current_title;
};

// What the windows read of the running session.
struct session_status {
    std::atomic<bool> ks_monitor = true;
    std::atomic<int> listener_count = 0;
    std::atomic<std::uint64_t> bytes_sent = 0;
    // The mixed sound that the writer took, as 16-bit stereo bytes: none when all of it was silence that was removed.
    std::atomic<std::uint64_t> bytes_recorded = 0;
    // Under the engine lock.
    std::wstring current_file;
    std::vector<std::wstring> messages;
};

inline session_engine_state engine;
inline session_status status;

// Each takes the engine lock.
sync_chunk* add_fifo();
void remove_fifo(sync_chunk* fifo);
void add_message(std::wstring text);
// The texts to show, joined by line feeds; the list is emptied.
std::wstring take_messages();
std::wstring current_file();

// What the session manager steers of the engine besides the sink's own operations.
void engine_set_capture_type(int type);
void engine_set_capture_method(int method);
void engine_set_voice(bool on);
void engine_set_monitor_mode(int mode);
