#include "plugins/input/vorbis/ogg_file.h"

#include "common/core/paths.h"
#include "contracts/list_info.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// How far back from a stream's end its last page is looked for: far beyond the largest page (some 64 KB) and what tag
// may follow it. The near end comes first, since the last page of almost every file begins there.
constexpr std::int64_t near_search = 64 * 1024;
constexpr std::int64_t farthest_search = 4 << 20;

ogg_file::pages& pages_of(void* source) {
    return *static_cast<ogg_file::pages*>(source);
}

// Where the last page that begins within `reach` bytes of the stream's end ends. Read in one piece, since going back in
// an archive's member unpacks it again from its start.
std::optional<std::int64_t> end_of_last_page(stream& source, std::int64_t reach) {
    const std::int64_t from = std::max<std::int64_t>(source.get_size() - reach, 0);
    source.seek(from, SEEK_SET);
    const std::string bytes = read_bytes(source, std::size_t(source.get_size() - from));
    std::optional<std::int64_t> end;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    if (char* buffer = ogg_sync_buffer(&sync, long(bytes.size()))) {
        std::ranges::copy(bytes, buffer);
        ogg_sync_wrote(&sync, long(bytes.size()));
        ogg_page page;
        for (std::int64_t at = from; long step = ogg_sync_pageseek(&sync, &page);) {
            at += std::abs(step);
            if (step > 0)
                end = at;
        }
    }
    ogg_sync_clear(&sync);
    return end;
}

std::optional<std::int64_t> end_of_pages(stream& source) {
    for (std::int64_t reach : {near_search, farthest_search}) {
        if (std::optional<std::int64_t> end = end_of_last_page(source, reach))
            return end;
        if (reach >= source.get_size())
            break;
    }
    return std::nullopt;
}

const ov_callbacks ogg_stream_callbacks{
    .read_func = [](void* buffer, size_t size, size_t count, void* source) -> size_t {
        ogg_file::pages& pages = pages_of(source);
        std::int64_t wanted = std::int64_t(size * count);
        if (pages.end != bounded_source::unbounded)
            wanted = std::max<std::int64_t>(std::min(wanted, pages.end - pages.bytes.source->tell()), 0);
        int bytes = read_some(pages.bytes, buffer, int(wanted));
        errno = 0; // by which libvorbisfile tells the end from an error
        return bytes;
    },
    .seek_func = [](void* source, ogg_int64_t offset, int origin) -> int {
        ogg_file::pages& pages = pages_of(source);
        stream& bytes = *pages.bytes.source;
        if (!pages.seekable || !bytes.can_seek())
            return -1;
        if (origin != SEEK_END)
            return bytes.seek(offset, origin);
        // libvorbisfile goes back from the end for the last page, and reads all that lies between once more for every
        // 64 KB that it steps back: over a long hole that would take hours. From the end of the pages, it reads one.
        std::optional<std::int64_t> end = end_of_pages(bytes);
        pages.end_found = end.has_value();
        pages.end = end.value_or(bounded_source::unbounded);
        return end ? bytes.seek(*end + offset, SEEK_SET) : -1;
    },
    .close_func = nullptr,
    // The end that was not found is none that libvorbisfile can search from.
    .tell_func =
        [](void* source) { return pages_of(source).end_found ? long(pages_of(source).bytes.source->tell()) : -1L; },
};

} // namespace

bool ogg_file::open(stream& source, const list_info* track) {
    if (!track || !track->subtrack)
        return open_pages(source);
    std::optional<byte_range> link = get_ogg_link_range(source, track->track - 1);
    return link && open(source, *link);
}

bool ogg_file::open(stream& source, byte_range link) {
    window_.attach(source, link);
    return open_pages(window_);
}

bool ogg_file::open_pages(stream& source) {
    const std::int64_t start = source.tell();
    pages_ = {.bytes = {&source}};
    if (ov_open_callbacks(&pages_, &file_, nullptr, 0, ogg_stream_callbacks) == 0)
        return true;
    if (pages_.end_found)
        return false;
    // The audio goes on into a hole or damage too long to search for its last page. Read as a live stream is, it
    // plays whole, though without its length.
    source.seek(start, SEEK_SET);
    pages_ = {.bytes = {&source}, .end_found = false, .seekable = false};
    return ov_open_callbacks(&pages_, &file_, nullptr, 0, ogg_stream_callbacks) == 0;
}

// A station's next page is searched for no further than its first was, so that one that turns into something else is
// given up as soon.
void ogg_file::search_from_here() {
    if (is_network_address(pages_.bytes.source->path))
        pages_.bytes.allowance = station_search_bytes;
    else if (!pages_.end_found)
        pages_.bytes.allowance = farthest_search;
}

format_info ogg_file::format(int link) {
    const vorbis_info* info = ov_info(&file_, link);
    return {audio_format(info->channels, int(info->rate)), std::max(ov_time_total(&file_, link), 0.0),
            double(std::max(ov_bitrate(&file_, link), 0L) / 1000)};
}

std::vector<std::string_view> ogg_file::comments(int link) {
    std::vector<std::string_view> texts;
    const vorbis_comment* record = ov_comment(&file_, link);
    for (int index = 0; record && index < record->comments; ++index)
        texts.emplace_back(record->user_comments[index], record->comment_lengths[index]);
    return texts;
}

std::vector<byte_range> find_ogg_links(stream& source) {
    ogg_file file;
    return find_ogg_links(source, file);
}

std::vector<byte_range> find_ogg_links(stream& source, ogg_file& file) {
    std::vector<byte_range> links;
    source.seek(0, SEEK_SET);
    if (source.can_seek() && peek_bytes(source, 4) == "OggS" && file.open(source)) {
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
