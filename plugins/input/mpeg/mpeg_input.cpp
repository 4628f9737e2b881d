#include "plugins/input/mpeg/mpeg_input.h"

#include "common/core/paths.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <mpg123.h>

namespace {

// How much junk may lie between two frames. A station's stream has no tags among its frames, and one that sends
// something else under the name of MPEG audio is given up before the listener has waited long.
constexpr long resync_limit = 1 << 20;
constexpr long station_resync_limit = 32 << 10;

mpg123_ssize_t read_source(void* source, void* buffer, std::size_t bytes) {
    return read_some(*static_cast<bounded_source*>(source), buffer, int(bytes));
}

off_t seek_source(void* opaque, off_t offset, int origin) {
    stream& source = *static_cast<bounded_source*>(opaque)->source;
    return source.can_seek() && source.seek(offset, origin) == 0 ? source.tell() : -1;
}

class mpeg_audio_decoder : public decoder {
public:
    bool open(const decoder_request& request) override {
        // The library rounds to 16 bits faster than we would, but adds no dither.
        gives_floats_ = request.resolution != resolution_int16 || request.dither != dither_none;
        mpg123_handle* handle = handle_.get();
        if (!handle)
            return false;
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_SKIP_ID3V2 | MPG123_SEEKBUFFER,
                     0);
        mpg123_param(handle, MPG123_RESYNC_LIMIT,
                     is_network_address(request.source.path) ? station_resync_limit : resync_limit, 0);
        mpg123_format_none(handle);
        mpg123_format2(handle, 0, MPG123_MONO | MPG123_STEREO,
                       gives_floats_ ? MPG123_ENC_FLOAT_32 : MPG123_ENC_SIGNED_16);
        mpg123_replace_reader_handle(handle, read_source, seek_source, nullptr);
        bytes_ = {&request.source};
        is_station_ = is_network_address(request.source.path);
        if (mpg123_open_handle(handle, &bytes_) != MPG123_OK || !take_format())
            return false;
        if (request.source.can_seek()) {
            format.duration = double(std::max<off_t>(mpg123_length(handle), 0)) / format.samplerate;
            // Only the header that an encoder writes in place of the first frame counts the frames.
            long encoder_delay = -1;
            mpg123_getstate(handle, MPG123_ENC_DELAY, &encoder_delay, nullptr);
            duration_is_estimate = encoder_delay < 0;
        }
        take_bitrate();
        return true;
    }

    bool decode(pcm_queue& out) override {
        unsigned char* samples = nullptr;
        std::size_t bytes = 0;
        // The library passes zeros by without end, however low its limit of junk.
        if (is_station_)
            bytes_.allowance = station_search_bytes;
        int result = mpg123_decode_frame(handle_.get(), nullptr, &samples, &bytes);
        if (result == MPG123_NEW_FORMAT)
            return take_format();
        if (result != MPG123_OK)
            return false;
        if (gives_floats_)
            out.append({reinterpret_cast<const float*>(samples), bytes / sizeof(float)});
        else
            out.append({reinterpret_cast<const std::int16_t*>(samples), bytes / sizeof(std::int16_t)});
        take_bitrate();
        return true;
    }

    std::optional<std::int64_t> seek(std::int64_t frame) override {
        off_t reached = mpg123_seek(handle_.get(), frame, SEEK_SET);
        return reached >= 0 ? std::optional<std::int64_t>(reached) : std::nullopt;
    }

private:
    bool take_format() {
        long rate = 0;
        bool known = mpg123_getformat(handle_.get(), &rate, &format.channels, nullptr) == MPG123_OK;
        format.samplerate = int(rate);
        return known;
    }

    void take_bitrate() {
        mpg123_frameinfo frame;
        if (mpg123_info(handle_.get(), &frame) == MPG123_OK)
            format.bitrate = frame.bitrate;
    }

    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle_{mpg123_new(nullptr, nullptr), mpg123_delete};
    bool gives_floats_ = false;
    bounded_source bytes_{nullptr};
    bool is_station_ = false;
};

} // namespace

std::unique_ptr<decoder> mpeg_input::make_decoder(const stream&) {
    return std::make_unique<mpeg_audio_decoder>();
}
