/*
 * Sums the engine's FIFOs into 16-bit stereo blocks at the pace of a clock and encodes them. Each
 * block goes from take_block to mix, which trims silence, applies the fade-ins and appends to
 * buffer_; write_buffered encodes all but a tail held back for a later fade-out. For a broadcast,
 * the sender thread is woken after each write and passes the encoded bytes on. After finish has
 * set the stop flag, run joins the sender, catches up a recording to the stop time and writes the
 * remainder. The engine lock guards buffer_ and the fades, writer_lock_ the encoder.
 */
#include "session/capture/mixing_thread.h"

#include "common/core/job_ending.h"
#include "common/core/text.h"
#include "contracts/writer.h"
#include "session/cast_session.h"
#include "session/session_engine.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int block_samples = mix_block_bytes / 2;
constexpr int block_frames = block_samples / 2;
constexpr int frame_bytes = 4;
// A tenth of a second, 4410 frames: how far the mix may lead the clock before take_block holds it
// back.
constexpr double max_lead_frames = 44100 * 0.1;
constexpr int max_queued_bytes = 176400;

double seconds_of(std::chrono::steady_clock::time_point moment) {
    return std::chrono::duration<double>(moment.time_since_epoch()).count();
}

double seconds_now() {
    return seconds_of(std::chrono::steady_clock::now());
}

// Frames are rounded first and multiplied afterwards, so the result is whole frames: 250 ms at
// 44100 Hz are 11025 frames, 44100 bytes.
std::size_t bytes_of(int milliseconds) {
    return static_cast<std::size_t>(MulDiv(milliseconds, mix_format.samplerate, 1000)) * frame_bytes;
}

// Frame i of the last `frames` frames gets the gain 1 - i / frames.
void fade_out(std::int16_t* samples, std::size_t frames) {
    // Four frames get the gains 1, 0.75, 0.5 and 0.25. With no frames the loop is skipped, so
    // nothing is divided by zero.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float gain = std::clamp(1.0f - static_cast<float>(frame) / static_cast<float>(frames), 0.0f, 1.0f);
        for (int channel = 0; channel < 2; ++channel)
            samples[frame * 2 + channel] = static_cast<std::int16_t>(samples[frame * 2 + channel] * gain);
    }
}

} // namespace

void mixing_thread::ramp::arm(int milliseconds) {
    // At least one frame, because apply divides by this count.
    frames = std::max(1, MulDiv(milliseconds, mix_format.samplerate, 1000));
    counter = 0;
    active = true;
}

void mixing_thread::ramp::apply(std::int16_t* samples, std::size_t frames_in_block) {
    if (!active)
        return;
    if (counter > frames) {
        active = false;
        return;
    }
    // The counter lives on between calls, so one ramp can span many blocks. The first frame is
    // silent and frame number `frames` has full gain; the rest of the block stays as it is, and
    // the next call switches the ramp off.
    for (std::size_t frame = 0; frame < frames_in_block; ++frame, ++counter) {
        if (counter > frames)
            break;
        const float gain = static_cast<float>(counter) / static_cast<float>(frames);
        for (int channel = 0; channel < 2; ++channel)
            samples[frame * 2 + channel] = static_cast<std::int16_t>(samples[frame * 2 + channel] * gain);
    }
}

mixing_thread::mixing_thread(writer& encoder, mixing_options options)
    : encoder_(encoder), options_(std::move(options)), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      send_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (options_.fade_ms > 0)
        fade_in_.arm(options_.fade_ms);
    const int longest = std::max(options_.fade_ms, options_.pause_fade_ms);
    // Audio already encoded cannot be faded, so the longest fade plus 100 ms is held back: fades
    // of 500 and 200 ms hold back 600 ms. Without fades nothing is.
    prebuffer_ = longest > 0 ? bytes_of(longest + 100) : 0;
    random_ = GetTickCount();
}

mixing_thread::~mixing_thread() {
    // The thread must have ended before the members that it uses are destroyed.
    finish();
}

void mixing_thread::finish() {
    // Stored before the flag is set, so that run finds the time once it sees the stop. A later
    // call keeps the first time.
    if (!stop_)
        stopped_at_ = seconds_now();
    stop_ = true;
    // Comes before the wait: run joins the sender, which may still be inside a send.
    if (options_.cast)
        options_.cast->end_sending();
    SetEvent(wake_.get());
    SetEvent(send_event_.get());
    wait();
    // The engine deletes the cast session once the thread has ended, before this object: the finish of the destructor
    // must not reach it.
    options_.cast = nullptr;
}

// Empties the encoder in turns, holding the writer lock only while reading, so the mixing thread
// can go on encoding during a slow send. encoded_ needs no lock, since the mixing thread calls
// this only after the sender has ended.
bool mixing_thread::send_encoded() {
    while (true) {
        {
            std::lock_guard hold(writer_lock_);
            const int available = encoder_.cast_available();
            if (available <= 0)
                return true;
            encoded_.resize(available);
            // Cut to what was really read; a negative result counts as nothing.
            encoded_.resize(std::max(0, encoder_.cast_read(encoded_.data(), available)));
        }
        if (encoded_.empty())
            return true;
        status.bytes_sent += encoded_.size();
        if (options_.cast->send(encoded_.data(), static_cast<int>(encoded_.size())) == 0) {
            // A send that gave up because the broadcast is being stopped is no error to report, nor to reconnect for.
            if (!stop_)
                add_message(L"방송 송출 에러");
            return false;
        }
    }
}

int mixing_thread::sender::run() {
    while (!owner_.stop_) {
        // The timeout lets the loop look at the stop flag and the encoder even without a signal.
        WaitForSingleObject(owner_.send_event_.get(), 100);
        if (!owner_.stop_ && !owner_.send_encoded()) {
            // run sees this flag before it mixes its next block, and ends the session's mixing.
            owner_.send_failed_ = true;
            return 0;
        }
    }
    return 0;
}

void mixing_thread::on_pause(bool paused) {
    if (options_.pause_fade_ms <= 0)
        return;
    if (paused) {
        // Fades the held-back tail in place; with less audio in the buffer, the fade is shorter.
        fade_out_tail(std::min(bytes_of(options_.pause_fade_ms), buffer_.size()));
    } else {
        pause_fade_in_.arm(options_.pause_fade_ms);
    }
}

void mixing_thread::fade_out_tail(std::size_t bytes) {
    // Rounded down to whole frames, so that left and right stay paired: of 10 bytes, the last 8
    // are faded.
    bytes -= bytes % frame_bytes;
    auto* tail = reinterpret_cast<std::int16_t*>(buffer_.data() + buffer_.size() - bytes);
    fade_out(tail, bytes / frame_bytes);
}

bool mixing_thread::take_block(std::vector<std::int16_t>& block, double now) {
    auto_sync hold(engine.lock);
    // The frames that should exist by `now`, with the pauses taken out.
    const double due = (now - clock_start_ - paused_seconds_) * mix_format.samplerate;
    if (!engine.fifos.empty()) {
        // A source that delivers faster than the clock (a capture device's backlog) would lengthen the recording:
        // the mix keeps to the clock, and a FIFO that has run a second ahead loses its oldest surplus.
        if (static_cast<double>(frames_made_) > due + max_lead_frames) {
            for (const auto& fifo : engine.fifos)
                if (fifo->size() > max_queued_bytes)
                    fifo->flush(fifo->size() - max_queued_bytes / 2);
            return false;
        }
        // All FIFOs are checked before any is read; otherwise a short one would cost the others a
        // block and shift the sources against each other.
        for (const auto& fifo : engine.fifos)
            if (fifo->size() < mix_block_bytes)
                return false;
        // Summed as int and limited afterwards, so that loud sources do not wrap round: 30000 +
        // 10000 becomes 32767.
        std::vector<int> sums(block_samples, 0);
        std::int16_t samples[block_samples];
        for (const auto& fifo : engine.fifos) {
            fifo->read(samples, mix_block_bytes);
            for (int index = 0; index < block_samples; ++index)
                sums[index] += samples[index];
        }
        for (int index = 0; index < block_samples; ++index)
            block[index] = static_cast<std::int16_t>(std::clamp(sums[index], -32768, 32767));
        frames_made_ += block_frames;
        return true;
    }
    // Noise is made only when the whole block is due, which keeps its length to the clock.
    if (static_cast<double>(frames_made_ + block_frames) > due)
        return false;
    for (auto& sample : block) {
        random_ = random_ * 214013 + 2531011;
        const int value = static_cast<int>((random_ >> 16) & 0x7fff);
        // The 15-bit value is centred and scaled down, giving samples from -4 to 5.
        sample = static_cast<std::int16_t>((value - 16383) * 0.0003051850947599719);
    }
    frames_made_ += block_frames;
    return true;
}

bool mixing_thread::mix(const std::vector<std::int16_t>& block) {
    auto_sync hold(engine.lock);
    const void* data = block.data();
    int bytes = mix_block_bytes;
    if (options_.silence) {
        data = options_.silence->process(data, bytes, &bytes);
        // A filter that gives nothing out is no failure. The block still counts in frames_made_,
        // so trimmed silence does not disturb the clock.
        if (bytes <= 0)
            return true;
    }
    const std::size_t start = buffer_.size();
    buffer_.resize(start + bytes);
    std::memcpy(buffer_.data() + start, data, bytes);
    auto* samples = reinterpret_cast<std::int16_t*>(buffer_.data() + start);
    // Only the newly added part is faded, and after the trim, so removed silence uses up none of
    // the ramp.
    fade_in_.apply(samples, bytes / frame_bytes);
    pause_fade_in_.apply(samples, bytes / frame_bytes);
    return write_buffered(prebuffer_);
}

bool mixing_thread::write_buffered(std::size_t keep) {
    std::size_t written = 0;
    // Tested before each write, so the last write may leave up to a block less than `keep`.
    while (buffer_.size() - written >= mix_block_bytes && buffer_.size() - written > keep) {
        std::unique_lock hold(writer_lock_);
        if (encoder_.write(&mix_format, buffer_.data() + written, mix_block_bytes) == -1) {
            // Fetched at once, before another call can change it.
            const DWORD error = GetLastError();
            buffer_.erase(buffer_.begin(), buffer_.begin() + written);
            add_message(L"인코딩 에러");
            // A recording that stops on a full disk says which disk, so that the user knows where to make room.
            if (const std::wstring file = or_empty(encoder_.get_file_path()); is_disk_full(error) && !file.empty())
                add_message(write_failure_reason(file, error));
            return false;
        }
        written += mix_block_bytes;
        status.bytes_recorded += mix_block_bytes;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + written);
    if (written > 0 && options_.cast)
        SetEvent(send_event_.get());
    return true;
}

void mixing_thread::write_remainder() {
    std::vector<std::byte> rest;
    {
        auto_sync hold(engine.lock);
        if (options_.silence && !buffer_.empty()) {
            int bytes = 0;
            const auto* kept = static_cast<const std::byte*>(
                options_.silence->finish(buffer_.data(), static_cast<int>(buffer_.size()), &bytes));
            // Copied before buffer_ is replaced, since `kept` may point into it.
            std::vector<std::byte> trimmed(kept, kept + std::max(bytes, 0));
            buffer_ = std::move(trimmed);
        }
        // Comes after the trim, so that the fade lies on the real end of the recording.
        if (options_.fade_ms > 0 && !buffer_.empty())
            fade_out_tail(std::min(bytes_of(options_.fade_ms), buffer_.size()));
        buffer_.resize(buffer_.size() - buffer_.size() % frame_bytes);
        rest = std::move(buffer_);
        buffer_.clear();
    }
    // Sending paces to real time, which no lock may wait for.
    for (std::size_t offset = 0; offset < rest.size(); offset += mix_block_bytes) {
        const int piece = static_cast<int>(std::min<std::size_t>(mix_block_bytes, rest.size() - offset));
        {
            std::lock_guard writing(writer_lock_);
            if (encoder_.write(&mix_format, rest.data() + offset, piece) == -1)
                break;
        }
        status.bytes_recorded += piece;
        // The sender has ended by now, so the mixing thread sends the bytes itself.
        if (options_.cast && !send_encoded())
            break;
    }
}

bool mixing_thread::catch_up(std::vector<std::int16_t>& block) {
    const double stopped_at = stopped_at_;
    // A stop during a pause skips the resume branch of run, so the pause up to the stop is added
    // here.
    if (pause_began_ >= 0 && stopped_at > pause_began_)
        paused_seconds_ += stopped_at - pause_began_;
    pause_began_ = -1;
    const double due = (stopped_at - clock_start_ - paused_seconds_) * mix_format.samplerate;
    // Measured against the stop time, not the present. It also ends when a FIFO holds less than a
    // block.
    while (static_cast<double>(frames_made_ + block_frames) <= due && take_block(block, stopped_at))
        if (!mix(block))
            return false;
    return true;
}

int mixing_thread::run() {
    clock_start_ =
        options_.began == std::chrono::steady_clock::time_point{} ? seconds_now() : seconds_of(options_.began);
    if (options_.cast)
        sender_.create();
    std::vector<std::int16_t> block(block_samples);
    bool failed = false;
    while (!stop_) {
        if (engine.paused) {
            if (pause_began_ < 0)
                pause_began_ = seconds_now();
            WaitForSingleObject(wake_.get(), 1);
            continue;
        }
        if (pause_began_ >= 0) {
            // A pause from second 10 to second 13 adds 3, which take_block subtracts from the
            // clock.
            paused_seconds_ += seconds_now() - pause_began_;
            pause_began_ = -1;
        }
        if (!take_block(block, seconds_now())) {
            WaitForSingleObject(wake_.get(), 1);
            continue;
        }
        if (send_failed_ || !mix(block)) {
            failed = true;
            break;
        }
    }
    // Also needed after a failure, as the sender leaves its loop by this flag and would otherwise
    // keep the wait below from returning.
    stop_ = true;
    SetEvent(send_event_.get());
    sender_.wait();
    if (!failed && !options_.cast && stopped_at_ > 0)
        failed = !catch_up(block);
    if (!failed && !send_failed_)
        write_remainder();
    return 0;
}
