/*
 * Each start runs one job on the worker thread: source, decoder, gain, silence processor, effects
 * chain, then the sink. Two events tie the thread to its caller: `ready_` ends the wait in `start`
 * once the output format is known or the thread has given up, and `go_` holds the first block back
 * until `release` or `stop`. The order is therefore the setters, `start`, opening the sink with
 * `output_format`, then `release`. The lock guards the two formats, while progress and outcome are
 * atomics.
 */
#include "tools/convert/convert_worker.h"

#include "common/audio/int24.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/input.h"
#include "contracts/stream.h"
#include "tools/convert/convert_dsp_chain.h"
#include "tools/convert/convert_silence_remover.h"
#include "tools/convert/external_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int block_frames = 4096;

bool is_convertible(std::wstring_view path) {
    return path.find(L"://") == path.npos || starts_with_ignoring_case(path, L"cdda://");
}

template <class Sample>
void scale_samples(char* data, int bytes, double factor, double low, double high) {
    // A partial sample at the end stays as it is.
    for (int offset = 0; offset + int(sizeof(Sample)) <= bytes; offset += int(sizeof(Sample))) {
        Sample value;
        std::memcpy(&value, data + offset, sizeof value);
        double scaled = double(value) * factor;
        if constexpr (std::is_integral_v<Sample>)
            scaled = std::nearbyint(scaled);
        // Clamping happens while the value is still a double, since casting one out of range is
        // undefined: 20000 doubled is 40000 and becomes 32767 in 16 bits.
        value = Sample(std::clamp(scaled, low, high));
        std::memcpy(data + offset, &value, sizeof value);
    }
}

} // namespace

// `go_` is a manual-reset event, so a `release` or `stop` that comes before the worker waits is
// not lost.
convert_worker::convert_worker()
    : ready_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), go_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    source_.duration = 0;
}

// The thread uses these members, so it must have ended before they go; `stop` also wakes it if it
// waits for `release`.
convert_worker::~convert_worker() {
    stop();
    wait();
}

void convert_worker::set_replaygain(int mode, int preamp_db) {
    std::lock_guard hold(lock_);
    // The worker reads these values without the lock, so a change during a run is ignored.
    if (!running_) {
        replaygain_mode_ = mode;
        preamp_db_ = preamp_db;
    }
}

void convert_worker::set_processor(convert_silence_remover* processor) {
    std::lock_guard hold(lock_);
    if (!running_)
        processor_ = processor;
}

bool convert_worker::start(external_converter* sink, const list_info& job, int priority) {
    if (!sink)
        return false;
    // The job in hand goes on and the new one is not taken.
    if (running_)
        return true;
    job_ = job;
    sink_ = sink;
    first_block_ = true;
    stopping_ = false;
    may_write_ = false;
    samples_written_ = 0;
    result_ = outcome::working;
    ResetEvent(go_.get());
    // Set before the thread exists; set afterwards, it could overwrite the false of a thread that
    // had already ended.
    running_ = true;
    if (!create()) {
        running_ = false;
        result_ = outcome::not_opened;
        return false;
    }
    this->priority(priority);
    const HANDLE endings[] = {ready_.get(), handle()};
    WaitForMultipleObjects(2, endings, FALSE, INFINITE);
    return result_ != outcome::not_opened;
}

void convert_worker::release(bool write) {
    // Stored before the event is set, because the worker reads it as soon as it wakes.
    may_write_ = write;
    if (!write)
        stopping_ = true;
    SetEvent(go_.get());
}

void convert_worker::stop() {
    stopping_ = true;
    SetEvent(go_.get());
}

format_info convert_worker::source_format() {
    std::lock_guard hold(lock_);
    return source_;
}

audio_format convert_worker::output_format() {
    std::lock_guard hold(lock_);
    return output_;
}

int convert_worker::run() {
    component_ptr<stream> source;
    component_ptr<input> decoder;
    if (is_convertible(job_.path) && (source = core::create_stream(job_.path.c_str(), false)))
        decoder = core::create_input(source.get(), &job_, resolution_int16, 0);
    if (!decoder) {
        result_ = outcome::not_opened;
    } else {
        convert(*decoder);
        // Only an undecided result is settled here, so `not_opened` and `not_written` from
        // `convert` survive.
        if (result_ == outcome::working)
            result_ = stopping_ ? outcome::stopped : outcome::done;
    }
    // The decoder was made on the source's raw pointer, so it goes first, and both are let go
    // before `running_` turns false.
    decoder.reset();
    source.reset();
    running_ = false;
    SetEvent(ready_.get());
    return 0;
}

void convert_worker::convert(input& decoder) {
    format_info format;
    decoder.get_format(&format);
    {
        std::lock_guard hold(lock_);
        source_ = format;
        output_ = format;
    }
    const int frame = format.frame_size();
    if (frame <= 0) {
        result_ = outcome::not_opened;
        return;
    }
    block_.resize(std::size_t(frame) * block_frames);
    if (processor_)
        processor_->start_track(format.duration);

    const double gain = replaygain_mode_ == 1 ? job_.track_gain : replaygain_mode_ == 2 ? job_.album_gain : 0.0;
    // A gain of -6 dB with a pre-amplification of 2 gives 10^(-4 * 0.05), about 0.63. Where
    // `has_gain` refuses the value, the pre-amplification is left out too.
    const double factor = list_info::has_gain(gain) ? std::pow(10.0, (gain + preamp_db_) * 0.05) : 1.0;
    bool ended = false;
    while (!stopping_) {
        int bytes = ended ? 0 : decoder.read(block_.data(), int(block_.size()));
        position_ = decoder.get_position();
        // A negative count is the end, while zero only means no data yet. After the end the loop
        // goes on with empty input until the processor has nothing left to hand out.
        if (bytes < 0) {
            ended = true;
            bytes = 0;
            if (processor_)
                processor_->end_of_stream();
        } else if (bytes == 0 && !ended) {
            Sleep(0);
            continue;
        }
        if (bytes > 0 && factor != 1.0)
            apply_gain(format, block_.data(), bytes, factor);
        const char* data = block_.data();
        if (processor_) {
            std::vector<char>& kept = processor_->process(format, block_.data(), bytes);
            data = kept.data();
            bytes = int(kept.size());
        }
        if (ended && bytes <= 0)
            break;
        if (!pass_on(format, data, bytes))
            return;
    }
    // A source that ends before its first block still opens the converter, which writes an empty file.
    if (first_block_ && !stopping_)
        pass_on(format, nullptr, 0);
}

bool convert_worker::pass_on(const audio_format& format, const char* data, int bytes) {
    audio_format out_format;
    int out_bytes = 0;
    // The chain runs before the wait below, since the output format that `start` promises comes
    // from it.
    const char* out = conversion_chain().process(data, bytes, &out_bytes, format, &out_format);
    if (first_block_) {
        first_block_ = false;
        {
            std::lock_guard hold(lock_);
            output_ = out_format;
        }
        SetEvent(ready_.get());
        WaitForSingleObject(go_.get(), INFINITE);
        // `result_` stays `working` here, and `run` turns it into `stopped`.
        if (!may_write_ || stopping_)
            return false;
    }
    if (!out || out_bytes <= 0)
        return true;
    // Counts samples of all channels: 16384 bytes of 16-bit stereo are 4096 frames, so 8192
    // samples.
    if (out_format.frame_size() > 0)
        samples_written_ += std::uint64_t(out_bytes / out_format.frame_size()) * unsigned(out_format.channels);
    for (int offset = 0; offset < out_bytes;) {
        const int taken = sink_->write(out + offset, out_bytes - offset);
        // The sink queues its data, so a failure seen here may belong to an earlier block.
        if (taken < 0) {
            result_ = outcome::not_written;
            return false;
        }
        offset += taken;
    }
    return true;
}

// Depths other than 16, 24 and 32 bits pass unchanged.
void convert_worker::apply_gain(const audio_format& format, char* data, int bytes, double factor) {
    if (format.type == audio_format::ieee_float && format.bits == 32)
        return scale_samples<float>(data, bytes, factor, -1.0, 1.0);
    switch (format.bits) {
    case 16:
        return scale_samples<std::int16_t>(data, bytes, factor, -32768, 32767);
    case 32:
        return scale_samples<std::int32_t>(data, bytes, factor, -2147483648.0, 2147483647.0);
    case 24:
        for (int offset = 0; offset + 3 <= bytes; offset += 3) {
            auto* bytes3 = reinterpret_cast<unsigned char*>(data + offset);
            int value = int(unsigned(bytes3[0]) | unsigned(bytes3[1]) << 8 | unsigned(bytes3[2]) << 16);
            // Extends the sign of 24 bits: 0xFFFFFF becomes -1.
            if (value & 0x800000)
                value -= 0x1000000;
            const int scaled = int(std::clamp(std::nearbyint(value * factor), -8388608.0, 8388607.0));
            bytes3[0] = std::uint8_t(scaled);
            bytes3[1] = std::uint8_t(scaled >> 8);
            bytes3[2] = std::uint8_t(scaled >> 16);
        }
        return;
    default:
        return;
    }
}
