#include "plugins/input/musepack/mpc_input.h"

#include "shared/decoding/stream_io.h"

#include <algorithm>

namespace {

constexpr int stereo = 2; // the most that the library decodes

stream& stream_of(mpc_reader* reader) {
    return *static_cast<stream*>(reader->data);
}

mpc_reader mpc_reader_callbacks(stream& source) {
    return {
        .read =
            [](mpc_reader* reader, void* buffer, mpc_int32_t size) {
                return mpc_int32_t(
                    read_bytes(stream_of(reader), std::max(size, 0)).copy(static_cast<char*>(buffer), size));
            },
        .seek = [](mpc_reader* reader, mpc_int32_t offset) -> mpc_bool_t {
            return stream_of(reader).can_seek() && stream_of(reader).seek(offset, SEEK_SET) == 0;
        },
        .tell = [](mpc_reader* reader) { return mpc_int32_t(stream_of(reader).tell()); },
        .get_size = [](mpc_reader* reader) { return mpc_int32_t(stream_of(reader).get_size()); },
        .canseek = [](mpc_reader* reader) -> mpc_bool_t { return stream_of(reader).can_seek(); },
        .data = &source,
    };
}

} // namespace

bool musepack_decoder::open(const decoder_request& request) {
    callbacks_ = mpc_reader_callbacks(request.source);
    demux_.reset(mpc_demux_init(&callbacks_));
    if (!demux_)
        return false;
    mpc_demux_get_info(demux_.get(), &stream_info_);
    format.channels = int(stream_info_.channels);
    format.samplerate = int(stream_info_.sample_freq);
    format.duration = mpc_streaminfo_get_length(&stream_info_);
    format.bitrate = stream_info_.average_bitrate / 1000;
    return has_sane_format() && format.channels <= stereo;
}

bool musepack_decoder::decode(pcm_queue& out) {
    mpc_frame_info frame{.buffer = sample_buffer_.data()};
    if (mpc_demux_decode(demux_.get(), &frame) != MPC_STATUS_OK || frame.bits == -1 || frame.samples > MPC_FRAME_LENGTH)
        return false;
    out.append(std::span(sample_buffer_).first(frame.samples * format.channels));
    return true;
}

std::optional<std::int64_t> musepack_decoder::seek(std::int64_t frame) {
    mpc_demux_seek_sample(demux_.get(), frame);
    return frame;
}
