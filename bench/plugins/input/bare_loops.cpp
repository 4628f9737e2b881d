#include "bench/plugins/input/bare_loops.h"

#include "common/core/text.h"
#include "shared/ffmpeg/av_handles.h"
#include "tests/kit/files.h"

#include <cstdio>
#include <mpc/mpcdec.h>
#include <mpg123.h>
#include <neaacdec.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace {

char block[16384];

int read_stdio(void* file, std::uint8_t* buffer, int bytes) {
    int count = int(std::fread(buffer, 1, bytes, static_cast<FILE*>(file)));
    return count > 0 ? count : AVERROR_EOF;
}

} // namespace

void bare_mpg123(const std::wstring& file) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_open(handle, to_utf8(file).c_str());
    for (std::size_t bytes; mpg123_read(handle, block, sizeof block, &bytes) != MPG123_DONE;) {
    }
    mpg123_delete(handle);
}

void bare_vorbis(const std::wstring& file) {
    OggVorbis_File ogg;
    ov_fopen(to_ansi(file).c_str(), &ogg);
    while (ov_read(&ogg, block, sizeof block, 0, 2, 1, nullptr) > 0) {
    }
    ov_clear(&ogg);
}

void bare_faad(const std::wstring& file) {
    std::string bytes = kit::read_file(file);
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    NeAACDecHandle handle = NeAACDecOpen();
    unsigned long rate;
    unsigned char channels;
    NeAACDecInit(handle, data, bytes.size(), &rate, &channels);
    NeAACDecFrameInfo frame{};
    for (std::size_t at = 0; at < bytes.size() && !frame.error; at += frame.bytesconsumed)
        NeAACDecDecode(handle, &frame, data + at, bytes.size() - at);
    NeAACDecClose(handle);
}

void bare_musepack(const std::wstring& file) {
    mpc_reader reader;
    mpc_reader_init_stdio(&reader, to_ansi(file).c_str());
    mpc_demux* demux = mpc_demux_init(&reader);
    float samples[MPC_DECODER_BUFFER_LENGTH];
    for (mpc_frame_info frame{.buffer = samples};
         mpc_demux_decode(demux, &frame) == MPC_STATUS_OK && frame.bits != -1;) {
    }
    mpc_demux_exit(demux);
    mpc_reader_exit_stdio(&reader);
}

void bare_ffmpeg(const std::wstring& path) {
    constexpr int buffer_size = 32768;
    std::unique_ptr<FILE, decltype(&fclose)> bytes(_wfopen(path.c_str(), L"rb"), fclose);
    av_ptr<AVIOContext> io(avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(buffer_size)), buffer_size, 0,
                                              bytes.get(), read_stdio, nullptr, nullptr));
    AVFormatContext* opened = avformat_alloc_context();
    opened->pb = io.get();
    avformat_open_input(&opened, to_utf8(path).c_str(), nullptr, nullptr);
    av_ptr<AVFormatContext> file(opened);
    avformat_find_stream_info(opened, nullptr);

    const AVCodecParameters* parameters = file->streams[0]->codecpar;
    av_ptr<AVCodecContext> codec(avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id)));
    avcodec_parameters_to_context(codec.get(), parameters);
    avcodec_open2(codec.get(), nullptr, nullptr);
    av_ptr<AVPacket> packet(av_packet_alloc());
    av_ptr<AVFrame> frame(av_frame_alloc());
    for (; av_read_frame(opened, packet.get()) >= 0; av_packet_unref(packet.get())) {
        avcodec_send_packet(codec.get(), packet.get());
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
        }
    }
}
