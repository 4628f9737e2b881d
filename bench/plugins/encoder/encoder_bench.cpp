#include "bench/support/benchmark.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/writer.h"
#include "shared/ffmpeg/av_handles.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"

namespace {

kit::sound music(double seconds) {
    kit::sound made = kit::tones({440, 660}, seconds, 0.3);
    const kit::sound hiss = kit::noise(seconds);
    for (std::size_t index = 0; index < made.samples.size(); ++index)
        made.samples[index] += hiss.samples[index] / 16;
    return made;
}

void encode(writer& encoder, const std::string& pcm) {
    const audio_format format;
    encoder.open(writer_use::file, kit::unique_temp_path(L"").c_str(), nullptr);
    for (std::size_t at = 0; at < pcm.size(); at += 4096)
        encoder.write(&format, &pcm[at], int(std::min<std::size_t>(4096, pcm.size() - at)));
    encoder.close();
    DeleteFileW(encoder.get_file_path());
}

// libavcodec's AAC encoder alone, fed planar floats as the writer feeds it, its packets dropped.
void bare_aac(const kit::sound& source) {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    av_ptr<AVCodecContext> context(avcodec_alloc_context3(codec));
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = source.rate;
    context->bit_rate = 128000;
    context->cutoff = 18000;
    av_channel_layout_default(&context->ch_layout, source.channels);
    avcodec_open2(context.get(), codec, nullptr);
    av_ptr<AVFrame> frame(av_frame_alloc());
    av_ptr<AVPacket> packet(av_packet_alloc());
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = context->frame_size;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    av_frame_get_buffer(frame.get(), 0);
    for (std::size_t first = 0; first + context->frame_size <= source.frames(); first += context->frame_size) {
        av_frame_make_writable(frame.get());
        for (int channel = 0; channel < source.channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame->data[channel]);
            for (int i = 0; i < context->frame_size; ++i)
                plane[i] = float(source.samples[(first + i) * source.channels + channel]);
        }
        avcodec_send_frame(context.get(), frame.get());
        while (avcodec_receive_packet(context.get(), packet.get()) == 0)
            av_packet_unref(packet.get());
    }
}

} // namespace

// What the writer adds to libavcodec's own AAC encoder, apart from the cost of the encoder as we build it.
BENCHMARK(aac_writer_against_its_encoder) {
    kit::loaded_libraries libraries;
    config_section(L"aac file encoder").write_int(L"bitrate_mode", 1);
    const kit::sound source = music(60);
    const std::string pcm = kit::to_pcm(source);
    auto encoder = core::create_writer(L"AAC Encoder (Based ffmpeg)");
    bench::report("AAC writer, a minute, against libavcodec's bare loop",
                  bench::measure([&] { encode(*encoder, pcm); }).cpu, bench::measure([&] { bare_aac(source); }).cpu,
                  1.2);
}

// ffmpeg reads a WAVE file and writes its own container; the writers take the same PCM from memory.
BENCHMARK(writers) {
    struct writer_case {
        const wchar_t* name;
        kit::command ffmpeg_options;
    };
    const writer_case cases[] = {
        {L"MP2 Encoder (Based ffmpeg)", {"-c:a", "mp2", "-b:a", "160k", "-f", "mp2"}},
        {L"AC3 Encoder (Based ffmpeg)", {"-c:a", "ac3", "-b:a", "192k", "-f", "ac3"}},
        {L"AAC Encoder (Based ffmpeg)", {"-c:a", "aac", "-b:a", "128k", "-cutoff", "18000", "-f", "adts"}},
        {L"MP3 Encoder (Based LAME)", {"-c:a", "libmp3lame", "-b:a", "128k", "-f", "mp3"}},
        {L"WMA Encoder (Based ffmpeg)", {"-c:a", "wmav2", "-b:a", "128k", "-f", "asf"}},
    };
    kit::loaded_libraries libraries;
    config_section(L"aac file encoder").write_int(L"bitrate_mode", 1); // 64 kbit/s for each channel
    const kit::sound source = music(60);
    const std::string pcm = kit::to_pcm(source);
    const std::wstring wave = kit::fixtures::wav(source);
    for (const writer_case& row : cases) {
        auto encoder = core::create_writer(row.name);
        const double ours = bench::measure([&] { encode(*encoder, pcm); }).cpu;
        const double theirs = bench::measure_tool(kit::command{"ffmpeg", "-v", "error", "-threads", 1, "-i", wave} +
                                                  row.ffmpeg_options + kit::command{"-y", kit::temp_path(L"out")})
                                  .cpu;
        bench::report(to_utf8(row.name) + ", a minute, against ffmpeg -threads 1", ours, theirs, 1.2);
    }
}
