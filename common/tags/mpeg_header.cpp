#include "common/tags/mpeg_header.h"

#include "common/core/byte_reader.h"
#include "common/core/utility.h"
#include "common/tags/id3v2_tag.h"
#include "common/tags/stream_bytes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int search_bytes = 65536;

int saturated(double value) {
    return static_cast<int>(std::clamp<double>(value, 0, INT_MAX));
}

// Where the audio begins in a RIFF file of MPEG Layer III that starts at `start`.
std::optional<std::int64_t> riff_data_offset(stream& source, std::int64_t start) {
    constexpr int riff_header_size = 12;
    constexpr int chunk_header_size = 8;
    constexpr int most_chunks = 1000;
    constexpr std::uint16_t layer3_format = 0x55;

    const std::string header = read_bytes_at(source, start, riff_header_size);
    if (!header.starts_with("RIFF") || !(header.ends_with("WAVE") || header.ends_with("RMP3")))
        return std::nullopt;
    bool is_layer3 = header.ends_with("RMP3");
    std::int64_t position = start + riff_header_size;
    for (int chunk = 0; chunk < most_chunks; ++chunk) {
        const std::string bytes = read_bytes_at(source, position, chunk_header_size + sizeof layer3_format);
        byte_reader in(bytes);
        const std::string_view id = in.text(4);
        const std::int64_t size = in.u32_le();
        const std::uint16_t first_word = in.u16_le();
        if (!in.ok())
            break;
        position += chunk_header_size;
        if (id == "data")
            return is_layer3 && size > 0 ? std::optional(position) : std::nullopt;
        is_layer3 |= id == "fmt " && first_word == layer3_format;
        position += size + size % 2;
    }
    return std::nullopt;
}

// Gives up with what there is once the stream has ended or stalls.
std::string peek_when_buffered(stream& source) {
    constexpr int poll_milliseconds = 100;
    constexpr int most_idle_polls = 100;
    std::string bytes(search_bytes, '\0');
    int available = 0;
    for (int idle_polls = 0; idle_polls < most_idle_polls;) {
        const bool finished = source.is_finished();
        const int peeked = std::max(source.peek(bytes.data(), search_bytes), 0);
        idle_polls = peeked > available ? 0 : idle_polls + 1;
        available = peeked;
        if (available == search_bytes || finished)
            break;
        Sleep(poll_milliseconds);
        utility::message_pump(nullptr);
    }
    bytes.resize(available);
    return bytes;
}

bool continues(const mpeg_frame& frame, const mpeg_frame& next) {
    return next.layer == frame.layer && next.samplerate == frame.samplerate && next.channels() == frame.channels();
}

} // namespace

bool mpeg_header::set_stream(stream* source) {
    *this = {};
    if (!source)
        return false;
    bool found;
    if (source->can_seek()) {
        const stream_position_guard restore(*source);
        id3v2_size_ = std::max(leading_id3v2_size(*source).value_or(0), 0);
        const std::int64_t base = riff_data_offset(*source, id3v2_size_).value_or(id3v2_size_);
        found = read_header(read_bytes_at(*source, base, search_bytes), base);
    } else {
        found = read_header(peek_when_buffered(*source), 0);
    }
    if (found)
        file_size_ = std::max<std::int64_t>(source->get_size(), 0);
    return found;
}

bool mpeg_header::read_header(std::string_view bytes, std::int64_t position) {
    for (; !bytes.empty(); bytes.remove_prefix(1), ++position) {
        const auto frame = parse_mpeg_frame(bytes);
        if (!frame || frame->length > std::ssize(bytes))
            continue;
        const auto next = parse_mpeg_frame(bytes.substr(frame->length));
        if (!next || !continues(*frame, *next))
            continue;
        first_ = *frame;
        data_offset_ = position;
        if (!read_xing(bytes))
            read_vbri(bytes);
        else if (!xing_)
            first_.bitrate = next->bitrate;
        return true;
    }
    return false;
}

bool mpeg_header::read_xing(std::string_view frame) {
    enum : std::uint32_t { has_frames = 1, has_bytes = 2, has_toc = 4, has_vbr_scale = 8 };
    constexpr std::size_t toc_size = 100;
    const bool mono = first_.channels() == 1;
    const std::size_t side_info_size = is_mpeg1() ? (mono ? 17 : 32) : (mono ? 9 : 17);

    byte_reader in(frame);
    in.skip(mpeg_frame::header_size + side_info_size);
    // A file of constant bitrate calls it "Info". Its count matters too, since that frame may have another bitrate.
    const bool varies = in.skip_magic("Xing");
    if (!varies && !in.skip_magic("Info"))
        return false;
    const std::uint32_t flags = in.u32_be();
    const int frames = flags & has_frames ? saturated(in.u32_be()) : 0;
    in.skip(flags & has_bytes ? 4 : 0);
    xing_record xing;
    xing.toc = in.text(flags & has_toc ? toc_size : 0);
    xing.vbr_scale = flags & has_vbr_scale ? saturated(in.u32_be()) : 0;
    if (!in.ok())
        return false;
    if (varies)
        xing_ = std::move(xing);
    frames_ = frames;
    return true;
}

void mpeg_header::read_vbri(std::string_view frame) {
    constexpr std::size_t vbri_offset = 36;
    constexpr std::size_t version_delay_quality_and_size = 10;

    byte_reader in(frame);
    in.skip(vbri_offset);
    if (!in.skip_magic("VBRI"))
        return;
    in.skip(version_delay_quality_and_size);
    const int frames = saturated(in.u32_be());
    const int entries = in.u16_be();
    const int scale = in.u16_be();
    const int entry_size = in.u16_be();
    vbri_record vbri{.frames_per_entry = in.u16_be()};
    if (entry_size > 4)
        return;
    for (int entry = 0; entry <= entries && in.ok(); ++entry) {
        std::int64_t value = 0;
        for (int i = 0; i < entry_size; ++i)
            value = value << 8 | in.u8();
        vbri.toc.push_back(value * scale);
    }
    if (!in.ok())
        return;
    vbri_ = std::move(vbri);
    frames_ = frames;
}

std::int64_t mpeg_header::audio_bytes() const {
    return std::max<std::int64_t>(file_size_ - data_offset_, 0);
}

int mpeg_header::get_frame_length() const {
    return has_average() ? saturated(audio_bytes() / frames_) : first_.length;
}

int mpeg_header::get_bitrate() const {
    return (xing_ || vbri_) && has_average() ? saturated(audio_bytes() * 8.0 / get_length() / 1000) : first_.bitrate;
}

double mpeg_header::get_length() const {
    if (xing_ || vbri_ || frames_ > 0)
        return frames_ * first_.seconds();
    // Not by the first frame's length: padding makes frames differ by a byte, which adds up to seconds in an hour.
    return first_.bitrate > 0 ? audio_bytes() * 8.0 / (first_.bitrate * 1000) : 0;
}

float mpeg_header::get_version() const {
    constexpr float numbers[] = {1.0f, 2.0f, 2.5f};
    return numbers[static_cast<int>(first_.version)];
}

stringx mpeg_header::get_mode() const {
    constexpr const wchar_t* names[] = {L"Stereo", L"Joint Stereo", L"Dual Channel", L"Mono"};
    return stringx(names[static_cast<int>(first_.mode)]);
}

stringx mpeg_header::get_emphasis() const {
    constexpr const wchar_t* names[] = {L"None", L"50/15 ms", L"Reserved", L"CCIT J.17"};
    return stringx(names[first_.emphasis]);
}

int mpeg_header::get_toc(int percent) const {
    return xing_ && percent >= 0 && percent < std::ssize(xing_->toc) ? static_cast<unsigned char>(xing_->toc[percent])
                                                                     : 0;
}

int mpeg_header::seek_vbri(float milliseconds) const {
    if (!vbri_ || frames_ == 0 || vbri_->frames_per_entry == 0 || !(milliseconds >= 0))
        return 0;
    const double duration = get_length() * 1000;
    const double entry_time = duration / vbri_->toc.size();
    const double target = std::min<double>(milliseconds, duration);

    double time = 0;
    double bytes = 0;
    std::size_t entry = 0;
    for (; entry < vbri_->toc.size() && time <= target; ++entry) {
        bytes += vbri_->toc[entry];
        time += entry_time;
    }
    const double frames_back = std::nearbyint((time - target) / entry_time * vbri_->frames_per_entry + 0.5);
    return saturated(bytes - std::nearbyint(frames_back * vbri_->toc[entry - 1] / vbri_->frames_per_entry));
}
