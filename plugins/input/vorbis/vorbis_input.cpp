/*
 * Turns Ogg Vorbis content into interleaved float samples in WAVE channel order. Each decode call
 * takes one block from libvorbisfile, reads the format of the current link again and queues the
 * samples. A changed serial number tells that another link has begun, and for a network address
 * its ARTIST and TITLE comments then go to the stream listeners as one text. open must succeed
 * before the other calls, which use the file it opened.
 */
#include "plugins/input/vorbis/vorbis_input.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "contracts/stream_listener.h"
#include "plugins/input/vorbis/ogg_file.h"

#include <utility>

namespace {

constexpr int max_block_frames = 1024;

// By channel count: the Vorbis channel that stands at each place of a WAVE frame.
constexpr int wave_order[decoder::max_channels][decoder::max_channels] = {
    {0},
    {0, 1},
    {0, 2, 1},
    {0, 1, 2, 3},
    {0, 2, 1, 3, 4},
    {0, 2, 1, 5, 3, 4},
    {0, 2, 1, 6, 5, 3, 4},
    {0, 2, 1, 7, 5, 6, 3, 4},
};

class vorbis_decoder : public decoder {
public:
    bool open(const decoder_request& request) override {
        source_ = &request.source;
        if (!file_.open(request.source, request.track))
            return false;
        format = file_.format();
        return true;
    }

    bool decode(pcm_queue& out) override {
        float** planes = nullptr;
        file_.search_from_here();
        long frames = ov_read_float(file_.get(), &planes, max_block_frames, nullptr);
        // OV_HOLE reports a gap in the data, after which decoding can go on, so it counts as
        // success with no samples. Zero is the end, and other negative values are errors.
        if (frames <= 0)
            return frames == OV_HOLE;
        if (std::exchange(last_serial_, file_.get()->current_serialno) != file_.get()->current_serialno)
            update_stream_title();
        // Links of a chained file may differ in channels and rate, so the format is taken anew for
        // each block. The check comes before interleave, which indexes wave_order by the channel
        // count.
        const vorbis_info* info = ov_info(file_.get(), -1);
        format.channels = info->channels;
        format.samplerate = int(info->rate);
        if (!has_sane_format())
            return false;
        update_bitrate(int(frames));
        interleave(planes, frames);
        out.append(samples_);
        return true;
    }

    std::optional<std::int64_t> seek(std::int64_t frame) override {
        return ov_pcm_seek(file_.get(), frame) == 0 ? std::optional(frame) : std::nullopt;
    }

private:
    void interleave(float** planes, std::size_t frames) {
        const int channels = format.channels;
        samples_.resize(frames * channels);
        for (int channel = 0; channel < channels; ++channel) {
            // With 6 channels, place 3 of the frame is the low-frequency channel, which Vorbis
            // keeps as its channel 5.
            const float* plane = planes[wave_order[channels - 1][channel]];
            for (std::size_t frame = 0; frame < frames; ++frame)
                samples_[frame * channels + channel] = plane[frame];
        }
    }

    // Over about a tenth of a second, since single packets differ wildly.
    void update_bitrate(int frames) {
        // At 44100 Hz the limit is 4410 frames, so blocks of 1024 frames reach it with the fifth,
        // at 5120.
        if ((frames_since_bitrate_ += frames) < format.samplerate / 10)
            return;
        frames_since_bitrate_ = 0;
        if (long bits = ov_bitrate_instant(file_.get()); bits > 0)
            format.bitrate = double(bits / 1000);
    }

    std::wstring comment(const char* name) {
        const char* value = vorbis_comment_query(ov_comment(file_.get(), -1), name, 0);
        return from_utf8(value ? value : "");
    }

    void update_stream_title() {
        play_manager* player = is_network_address(source_->path) ? core::get_player(true) : nullptr;
        if (!player)
            return;
        list_info song{.path = source_->path, .artist = comment("ARTIST"), .title = comment("TITLE")};
        std::wstring text = core::title_format(player->get_title_format(), &song);
        for (auto listener : components<stream_listener>())
            if (!text.empty() && listener->is_main_player() == source_->main_player)
                listener->on_stream_title(stream_title_kind::song, text.c_str(), 0);
    }

    stream* source_ = nullptr;
    ogg_file file_;
    // Empty until the first block, so that the first link is announced like any later one.
    std::optional<long> last_serial_;
    int frames_since_bitrate_ = 0;
    std::vector<float> samples_;
};

} // namespace

std::unique_ptr<decoder> vorbis_input::make_decoder(const stream&) {
    return std::make_unique<vorbis_decoder>();
}
