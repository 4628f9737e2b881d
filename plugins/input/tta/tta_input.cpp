/*
 * Plays a TTA file one frame at a time. `open` reads the header and the frame table right behind
 * it, turning the stored sizes into file offsets. `decode` then reads the frame at `frame_index_`,
 * decodes it into `samples_` and delivers it, while `seek` only moves that index. When the table's
 * checksum fails, its offsets are replaced one by one as frames are decoded, and seeking is
 * refused.
 */
#include "plugins/input/tta/tta_input.h"

#include "common/core/byte_reader.h"
#include "plugins/input/tta/tta_frame_decoder.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <bit>

namespace {

class tta_decoder : public decoder {
public:
    bool open(const decoder_request& request) override {
        source_ = &request.source;
        auto header = read_tta_header(*source_);
        if (!header)
            return false;
        header_ = *header;
        format = header_.format;
        return read_frame_table();
    }

    // With an intact table a damaged frame costs only itself. Without one, nothing says where the next begins.
    bool decode(pcm_queue& out) override {
        if (frame_index_ >= header_.frame_count())
            return false;
        const std::uint32_t done = frame_index_ * header_.frame_length();
        // The last frame holds what remains: at 44100 Hz a frame is 46080 samples, so 100000
        // samples make two full frames and one of 7840.
        const std::uint32_t length = std::min(header_.frame_length(), header_.data_length - done);
        samples_.resize(std::size_t(length) * format.channels);
        const std::string bytes = read_frame();
        if (bytes.empty())
            return false;

        std::optional<std::size_t> size = tta_decode_samples(header_, bytes, samples_);
        // The decoder's own count of bytes is the only clue to where the next frame starts, so it
        // is believed only when the checksum at that place agrees.
        if (!table_ok_) {
            if (!size || !ends_in_checksum(std::string_view(bytes).substr(0, *size)))
                return false;
            frame_table_[frame_index_ + 1] = frame_table_[frame_index_] + *size;
        }
        ++frame_index_;
        format.bitrate = size.value_or(bytes.size()) * 8.0 / 1000 * format.samplerate / length;
        deliver(out);
        return true;
    }

    // Goes to the start of the frame that holds the position and returns where that is: with
    // frames of 46080, 100000 gives frame 2 and 92160.
    std::optional<std::int64_t> seek(std::int64_t frame) override {
        if (!table_ok_)
            return std::nullopt;
        frame_index_ = std::uint32_t(frame / header_.frame_length());
        return std::int64_t(frame_index_) * header_.frame_length();
    }

    int resolution_for(int) const override {
        return header_.is_float() ? resolution_float : header_.byte_size() == 3 ? resolution_int24 : resolution_int16;
    }

private:
    bool read_frame_table() {
        const std::int64_t size = 4 * (std::int64_t(header_.frame_count()) + 1);
        // The sample count comes from the file, so the table's size is bounded before memory is
        // taken for it.
        if (size > source_->get_size() || size > max_table_size)
            return false;
        const std::string table = read_bytes(*source_, std::size_t(size));
        table_ok_ = ends_in_checksum(table);
        byte_reader in(table);
        frame_table_ = {source_->tell()};
        for (std::uint32_t index = 0; index < header_.frame_count(); ++index)
            frame_table_.push_back(frame_table_.back() + in.u32_le());
        // A table cut short fails the opening. One that is complete but damaged does not, and only
        // leaves `table_ok_` false.
        return std::ssize(table) == size;
    }

    std::string read_frame() {
        // Far more than any sound needs.
        std::int64_t size = std::ssize(samples_) * header_.byte_size() * 2 + 4096;
        // Without a good table the read may run on into later frames; `decode` then learns the
        // true size from the decoder.
        if (table_ok_)
            size = std::min(size, frame_table_[frame_index_ + 1] - frame_table_[frame_index_]);
        return source_->seek(frame_table_[frame_index_], SEEK_SET) == 0 ? read_bytes(*source_, std::size_t(size)) : "";
    }

    void deliver(pcm_queue& out) {
        if (header_.is_float()) {
            floats_.resize(samples_.size());
            std::ranges::transform(samples_, floats_.begin(),
                                   [](std::int32_t bits) { return std::bit_cast<float>(bits); });
            return out.append(floats_);
        }
        const int bits = 8 * header_.byte_size();
        // Moves each value to the top of its 32 bits: with 24 bits, 0x123456 becomes 0x12345600.
        for (std::int32_t& sample : samples_)
            sample <<= 32 - bits;
        out.append(samples_, bits);
    }

    static constexpr std::int64_t max_table_size = 4 << 20;

    stream* source_ = nullptr;
    tta_header_info header_;
    std::vector<std::int64_t> frame_table_; // where each frame starts, and where the last one ends
    // Whether the offsets can be relied on for frames not yet decoded.
    bool table_ok_ = false;
    std::uint32_t frame_index_ = 0;
    std::vector<std::int32_t> samples_;
    std::vector<float> floats_;
};

} // namespace

std::unique_ptr<decoder> tta_input::make_decoder(const stream&) {
    return std::make_unique<tta_decoder>();
}
