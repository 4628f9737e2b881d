/*
 * Opens a track through the core's factories and turns what its decoder delivers into a sound that
 * tests can compare. Reading polls the decoder until it ends or enough audio has come, then
 * converts by sample type. The tag half sets fields and looks up rows by name.
 */
#include "tests/plugins/input/formats/track_reader.h"

#include "common/core/core.h"
#include "contracts/info_list.h"
#include "tests/kit/wait.h"

#include <stdexcept>

// The source is declared before the decoder, so it exists when the decoder is created from it.
track_reader::track_reader(const list_info& track, int resolution, int dither)
    : source(core::create_stream(track.path.c_str(), true)),
      decoder(source ? core::create_input(source.get(), &track, resolution, dither) : nullptr) {}

format_info track_reader::format() const {
    if (!decoder)
        throw std::runtime_error("the track has no decoder");
    format_info result;
    return *decoder->get_format(&result);
}

kit::sound track_reader::read(double seconds) const {
    std::string bytes, block(4096 * format().frame_size(), '\0');
    for (int count = 0; count >= 0 && bytes.size() < seconds * format().bytes_per_second();) {
        // Zero means nothing yet, a negative count the end. The loop shares this count, so a retry
        // inside the wait also decides whether reading goes on.
        auto reads = [&] { return (count = decoder->read(block.data(), int(block.size()))) != 0; };
        if (!reads() && !kit::wait_until(reads))
            throw std::runtime_error("the decoder neither delivers nor ends");
        // The end leaves a negative count, which as a length would append the whole block.
        bytes.append(block, 0, std::max(count, 0));
    }
    const format_info pcm = format();
    if (pcm.type == audio_format::integer_pcm)
        return kit::from_pcm(bytes, pcm.bits, pcm.samplerate, pcm.channels);
    auto* floats = reinterpret_cast<const float*>(bytes.data());
    return {pcm.samplerate, pcm.channels, {floats, floats + bytes.size() / sizeof(float)}};
}

track_tag::track_tag(const list_info& track)
    : source(core::create_stream(track.path.c_str(), false)),
      fields(source ? core::create_tag(source.get(), &track) : nullptr) {}

bool track_tag::write(const std::map<std::wstring, std::wstring>& values) const {
    for (const auto& [name, value] : values)
        fields->set_field(name.c_str(), value.c_str());
    return fields->update();
}

std::wstring track_tag::row(std::wstring_view name) const {
    for (const info_list::row& each : fields->get_info()->rows())
        if (each.name == name)
            return each.value;
    return L"no such row";
}

std::vector<list_info> tracks_of(const std::wstring& path) {
    std::vector<list_info> tracks;
    core::add_file(path.c_str(), tracks);
    return tracks;
}
