/*
 * Feeds libmpcdec from a stream through callbacks and passes its float samples on to the queue.
 * For a source that cannot seek, open() first reads the start of the stream and hides the seek
 * table in it; read_source then hands out those bytes before it goes on with the stream.
 */
#include "plugins/input/musepack/mpc_input.h"

#include "common/core/byte_reader.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>

namespace {

constexpr int stereo = 2; // the most that the library decodes

stream& stream_of(mpc_reader* reader) {
    return *static_cast<mpc_source*>(reader->data)->rest;
}

// One call may draw on both parts: with 10 bytes left in `start` and 16 wanted, 6 come from the
// stream. At the end of the stream the count returned is smaller than the size asked for.
mpc_int32_t read_source(mpc_reader* reader, void* buffer, mpc_int32_t size) {
    mpc_source& source = *static_cast<mpc_source*>(reader->data);
    const std::size_t wanted = std::max(size, 0);
    std::string bytes = source.start.substr(0, wanted);
    source.start.erase(0, bytes.size());
    bytes += read_bytes(*source.rest, wanted - bytes.size());
    return mpc_int32_t(bytes.copy(static_cast<char*>(buffer), wanted));
}

// The library gives up when it cannot seek to the table that the packet "SO" points at, but passes unknown packets.
std::string start_without_seek_table(stream& source) {
    constexpr std::size_t headers_size = 1024;
    skip_id3v2_tag(source);
    std::string start = read_bytes(source, headers_size);
    byte_reader in(start);
    for (bool more = in.skip_magic("MPCK"); more && !in.at_end();) {
        const std::size_t at = start.size() - in.remaining();
        // The new key is as long as the old one, so the sizes and positions of all packets still
        // hold.
        if (in.text(2) == "SO")
            return start.replace(at, 2, "XX");
        // The size counts the whole packet. Those before "SO" are short enough for it to be one byte.
        const std::size_t size = in.u8();
        // The key takes two bytes and the size one, so a size of 15 leaves 12 to skip. A set top
        // bit means that the size goes on in another byte; the search ends there.
        more = size >= 3 && size < 0x80 && in.skip(size - 3);
    }
    return start;
}

mpc_reader mpc_reader_callbacks(mpc_source& source) {
    return {
        .read = read_source,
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
    // The seek callback moves only the stream and knows nothing of `start`, which therefore has to
    // stay empty for a source that can seek.
    source_ = {&request.source, request.source.can_seek() ? "" : start_without_seek_table(request.source)};
    // The library keeps the pointer to callbacks_, which in turn points at source_, so both are
    // members and declared before demux_, to outlive it.
    callbacks_ = mpc_reader_callbacks(source_);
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
    // The library sets `bits` to -1 at the end of the stream. A frame without samples is no end:
    // it appends nothing and returns true.
    if (mpc_demux_decode(demux_.get(), &frame) != MPC_STATUS_OK || frame.bits == -1 || frame.samples > MPC_FRAME_LENGTH)
        return false;
    out.append(std::span(sample_buffer_).first(frame.samples * format.channels));
    return true;
}

std::optional<std::int64_t> musepack_decoder::seek(std::int64_t frame) {
    mpc_demux_seek_sample(demux_.get(), frame);
    return frame;
}
