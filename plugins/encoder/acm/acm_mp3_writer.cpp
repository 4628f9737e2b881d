#include "plugins/encoder/acm/acm_mp3_writer.h"

#include "common/audio/resample.h"
#include "plugins/encoder/acm/acm_codecs.h"

#include <cstring>

namespace {

const writer_identity identity{.name = L"ACM MP3 Encoder",
                               .extension = L"mp3",
                               .page_names = {L"ACM MP3 File", L"ACM MP3 Record", L"ACM MP3 Cast"}};

constexpr int source_block = 1024; // bytes of PCM that each conversion takes

struct acm_driver_closer {
    void operator()(HACMDRIVER driver) const { acmDriverClose(driver, 0); }
};
struct acm_stream_closer {
    void operator()(HACMSTREAM stream) const { acmStreamClose(stream, 0); }
};

// Resamples when the format's rate is another, gathers 1024-byte blocks and converts them, carrying over what the
// codec leaves.
class acm_stream final : public frame_encoder {
public:
    static std::unique_ptr<acm_stream> open(const acm_codec& codec, const WAVEFORMATEX& mp3, const audio_format& input);
    ~acm_stream() override;

    int frame_length() const override { return source_block / (2 * input_.channels); }
    void encode(const float* samples, int audio_frames, encoded_output& out) override;
    void finish(encoded_output& out) override;

private:
    acm_stream() = default;
    void queue(const int16_t* samples, int frames);
    void convert(DWORD flags, encoded_output& out);

    audio_format input_, output_;
    std::unique_ptr<std::remove_pointer_t<HACMDRIVER>, acm_driver_closer> driver_;
    std::unique_ptr<std::remove_pointer_t<HACMSTREAM>, acm_stream_closer> stream_;
    ACMSTREAMHEADER header_{};
    bool prepared_ = false, first_ = true;
    std::vector<std::byte> source_, destination_, pending_;
    std::unique_ptr<resample> resampler_;
    std::int64_t frames_in_ = 0, frames_out_ = 0;
    std::vector<int16_t> samples_;
};

std::unique_ptr<acm_stream> acm_stream::open(const acm_codec& codec, const WAVEFORMATEX& mp3,
                                             const audio_format& input) {
    if (input.channels != mp3.nChannels)
        return nullptr;
    std::unique_ptr<acm_stream> stream(new acm_stream);
    stream->input_ = audio_format(input.channels, input.samplerate);
    stream->output_ = audio_format(input.channels, int(mp3.nSamplesPerSec));
    if (stream->output_.samplerate != input.samplerate) {
        stream->resampler_ = std::make_unique<resample>();
        stream->resampler_->init(source_block);
    }
    HACMDRIVER driver = nullptr;
    if (acmDriverOpen(&driver, codec.driver, 0) != MMSYSERR_NOERROR)
        return nullptr;
    stream->driver_.reset(driver);
    WAVEFORMATEX pcm{.wFormatTag = WAVE_FORMAT_PCM,
                     .nChannels = WORD(input.channels),
                     .nSamplesPerSec = mp3.nSamplesPerSec,
                     .nAvgBytesPerSec = mp3.nSamplesPerSec * input.channels * 2u,
                     .nBlockAlign = WORD(input.channels * 2),
                     .wBitsPerSample = 16,
                     .cbSize = 0};
    HACMSTREAM opened = nullptr;
    if (acmStreamOpen(&opened, driver, &pcm, const_cast<WAVEFORMATEX*>(&mp3), nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
        return nullptr;
    stream->stream_.reset(opened);
    DWORD size = 0;
    if (acmStreamSize(opened, source_block, &size, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR || size == 0)
        return nullptr;
    stream->source_.resize(source_block);
    stream->destination_.resize(size + 3 * size / 2);
    ACMSTREAMHEADER& header = stream->header_;
    header.cbStruct = sizeof header;
    header.pbSrc = reinterpret_cast<BYTE*>(stream->source_.data());
    header.cbSrcLength = source_block;
    header.pbDst = reinterpret_cast<BYTE*>(stream->destination_.data());
    header.cbDstLength = DWORD(stream->destination_.size());
    if (acmStreamPrepareHeader(opened, &header, 0) != MMSYSERR_NOERROR)
        return nullptr;
    stream->prepared_ = true;
    return stream;
}

acm_stream::~acm_stream() {
    if (prepared_) {
        header_.cbSrcLength = source_block;
        header_.cbDstLength = DWORD(destination_.size());
        acmStreamUnprepareHeader(stream_.get(), &header_, 0);
    }
}

void acm_stream::encode(const float* samples, int audio_frames, encoded_output& out) {
    samples_.resize(std::size_t(audio_frames) * input_.channels);
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = int16_t(samples[i]);
    frames_in_ += audio_frames;
    queue(samples_.data(), audio_frames);
    while (pending_.size() >= source_block && !out.failed())
        convert(ACM_STREAMCONVERTF_BLOCKALIGN, out);
}

void acm_stream::queue(const int16_t* samples, int frames) {
    int bytes = frames * input_.channels * 2;
    const void* converted = samples;
    if (resampler_) {
        converted = resampler_->process(const_cast<int16_t*>(samples), bytes, bytes, input_, output_);
        if (!converted)
            bytes = 0;
    }
    frames_out_ += bytes / (2 * input_.channels);
    const auto* begin = static_cast<const std::byte*>(converted);
    pending_.insert(pending_.end(), begin, begin + bytes);
}

// The codec may leave part of a block, which goes before the next.
void acm_stream::convert(DWORD flags, encoded_output& out) {
    const std::size_t carried = header_.cbSrcLength - header_.cbSrcLengthUsed;
    const std::size_t added = std::min(pending_.size(), source_.size() - (first_ ? 0 : carried));
    const std::size_t kept = first_ ? 0 : carried;
    if (kept && header_.cbSrcLengthUsed)
        std::memmove(source_.data(), source_.data() + header_.cbSrcLengthUsed, kept);
    std::memcpy(source_.data() + kept, pending_.data(), added);
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(added));
    header_.cbSrcLength = DWORD(kept + added);
    header_.cbSrcLengthUsed = 0;
    header_.cbDstLengthUsed = 0;
    if (std::exchange(first_, false))
        flags |= ACM_STREAMCONVERTF_START;
    if (acmStreamConvert(stream_.get(), &header_, flags) != MMSYSERR_NOERROR)
        return out.fail();
    out.deliver(destination_.data(), int(header_.cbDstLengthUsed));
}

void acm_stream::finish(encoded_output& out) {
    // The resampler holds up to a block: silence pushes it out, and what the audio did not fill is cut off.
    if (resampler_) {
        const std::int64_t wanted = frames_in_ * output_.samplerate / input_.samplerate;
        const std::vector<int16_t> silence(std::size_t(frame_length()) * input_.channels);
        for (int round = 0; frames_out_ < wanted && round < 64; ++round)
            queue(silence.data(), frame_length());
        const std::int64_t excess = std::max<std::int64_t>(0, frames_out_ - wanted) * input_.channels * 2;
        pending_.resize(std::size_t(std::max<std::int64_t>(0, std::int64_t(pending_.size()) - excess)));
    }
    while (!pending_.empty() && !out.failed())
        convert(ACM_STREAMCONVERTF_BLOCKALIGN, out);
    // What the codec still holds, and the part of a block that it left.
    if (!out.failed())
        convert(ACM_STREAMCONVERTF_END, out);
}

} // namespace

std::optional<acm_choice> read_acm_choice(writer_use use) {
    const std::vector<acm_codec>& codecs = acm_mp3_codecs();
    if (codecs.empty())
        return std::nullopt;
    const std::vector<int> stored = acm_settings.read(use);
    acm_choice choice{.codec = checked_index(stored.at(0), int(codecs.size()), 0)};
    choice.format = checked_index(stored.at(1), int(codecs[choice.codec].formats.size()), 0);
    return choice;
}

acm_mp3_writer::acm_mp3_writer() : family_writer(identity) {}

bool acm_mp3_writer::open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) {
    return !acm_mp3_codecs().empty() && family_writer::open(use, path_without_extension, source_tag);
}

void acm_mp3_writer::read_settings(writer_use use) {
    choice_ = read_acm_choice(use);
}

std::unique_ptr<frame_encoder> acm_mp3_writer::start(const audio_format& format, encoded_output&) {
    if (!choice_)
        return nullptr;
    const acm_codec& codec = acm_mp3_codecs()[choice_->codec];
    return acm_stream::open(codec, codec.format(choice_->format), format);
}
