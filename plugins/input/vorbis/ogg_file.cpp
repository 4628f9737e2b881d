#include "plugins/input/vorbis/ogg_file.h"

#include "contracts/list_info.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <cerrno>

namespace {

stream& stream_of(void* source) {
    return *static_cast<stream*>(source);
}

const ov_callbacks ogg_stream_callbacks{
    .read_func = [](void* buffer, size_t size, size_t count, void* source) -> size_t {
        int bytes = read_some(stream_of(source), buffer, int(size * count));
        errno = 0; // by which libvorbisfile tells the end from an error
        return bytes;
    },
    .seek_func = [](void* source, ogg_int64_t offset,
                    int origin) { return stream_of(source).can_seek() ? stream_of(source).seek(offset, origin) : -1; },
    .close_func = nullptr,
    .tell_func = [](void* source) { return long(stream_of(source).tell()); },
};

} // namespace

bool ogg_file::open(stream& source, const list_info* track) {
    if (!track || !track->subtrack)
        return ov_open_callbacks(&source, &file_, nullptr, 0, ogg_stream_callbacks) == 0;
    std::optional<byte_range> link = get_ogg_link_range(source, track->track - 1);
    return link && open(source, *link);
}

bool ogg_file::open(stream& source, byte_range link) {
    window_.attach(source, link);
    return open(window_);
}

format_info ogg_file::format() {
    const vorbis_info* info = ov_info(&file_, -1);
    return {audio_format(info->channels, int(info->rate)), std::max(ov_time_total(&file_, -1), 0.0),
            double(std::max(ov_bitrate(&file_, -1), 0L) / 1000)};
}

std::vector<std::string_view> ogg_file::comments() {
    std::vector<std::string_view> texts;
    const vorbis_comment* record = ov_comment(&file_, -1);
    for (int index = 0; record && index < record->comments; ++index)
        texts.emplace_back(record->user_comments[index], record->comment_lengths[index]);
    return texts;
}

std::vector<byte_range> find_ogg_links(stream& source) {
    std::vector<byte_range> links;
    source.seek(0, SEEK_SET);
    if (ogg_file file; source.can_seek() && peek_bytes(source, 4) == "OggS" && file.open(source)) {
        // The library's last offset is that of the last page's start.
        const ogg_int64_t* offsets = file.get()->offsets;
        const int count = file.get()->links;
        for (int index = 0; index < count; ++index)
            links.push_back({offsets[index], index + 1 < count ? offsets[index + 1] : source.get_size()});
    }
    source.seek(0, SEEK_SET);
    return links;
}

std::optional<byte_range> get_ogg_link_range(stream& source, int index) {
    std::vector<byte_range> links = find_ogg_links(source);
    return index >= 0 && index < std::ssize(links) ? std::optional(links[index]) : std::nullopt;
}
