#include "plugins/input/ffmpeg/wave_chunks.h"

#include "common/core/byte_reader.h"
#include "shared/decoding/stream_io.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t header_size = 12;
constexpr std::int64_t chunk_header_size = 8;
// A "fmt " or LIST chunk is read whole; one larger than this is left to libavformat.
constexpr std::int64_t largest_chunk_read = 1 << 20;
constexpr int extensible_tag = 0xFFFE;
constexpr int extensible_size = 22;
// The last 12 bytes of the subformat GUIDs that hold a WAVE format tag in their first four.
constexpr std::array<unsigned char, 12> subformat_base = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                          0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Chunks that libavformat takes more from than is read here.
constexpr std::string_view other_chunks[] = {"bext", "id3 ", "ID3 ", "cue ", "SMV0", "XMA2"};

void read_format(byte_reader in, wave_chunks& file) {
    file.has_format = true;
    file.format_tag = in.u16_le();
    file.channels = in.u16_le();
    file.samplerate = int(in.u32_le());
    file.bytes_per_second = in.u32_le();
    file.block_align = in.u16_le();
    file.bits = in.u16_le();
    file.plain &= in.ok();
    // As libavformat bounds the size of the extension by the chunk's; bytes beyond the structure are passed over.
    const std::size_t extra = in.remaining() >= 2 ? std::min<std::size_t>(in.u16_le(), in.remaining() - 2) : 0;
    if (file.format_tag != extensible_tag) {
        // An extension would become the codec's own data.
        file.plain &= extra == 0;
        return;
    }
    const int valid_bits = in.u16_le();
    in.skip(4); // the speakers, which the channel counts described here do not need
    const std::uint32_t tag = in.u32_le();
    const auto base = in.bytes(subformat_base.size());
    const bool standard = in.ok() && std::ranges::equal(base, std::as_bytes(std::span(subformat_base)));
    file.plain &= in.ok() && extra == extensible_size && (valid_bits == 0 || valid_bits == file.bits);
    file.format_tag = standard ? int(tag) : 0;
}

// As libavformat reads an INFO list: each field's text ends at its first zero, also within its padding byte.
void read_info(byte_reader in, wave_chunks& file) {
    while (in.remaining() >= chunk_header_size) {
        const std::string_view name = in.text(4);
        const std::uint32_t size = in.u32_le();
        const std::uint64_t padded = std::uint64_t(size) + (size & 1);
        if (padded > in.remaining()) {
            file.plain = false;
            return;
        }
        const std::string_view text = in.text(padded);
        if (name != std::string_view("\0\0\0\0", 4))
            file.info.emplace_back(std::string(name.substr(0, name.find('\0'))),
                                   std::string(text.substr(0, text.find('\0'))));
    }
}

// libavformat searches the first packets of the PCM, which are whole frames of at most 4,096 bytes, for AC-3 or DTS.
std::int64_t searched_bytes(const wave_chunks& file) {
    constexpr int packet_size = 4096;
    constexpr int searched_packets = 32;
    const int frame = std::max(file.block_align, 1);
    return std::int64_t(std::max(packet_size, frame) / frame * frame) * searched_packets;
}

// DTS in its four forms and its extension substream, and the S/PDIF preamble, as little-endian words at an even offset.
struct sync_word {
    std::uint16_t first, second;
};
constexpr sync_word even_sync_words[] = {
    {0xFE7F, 0x0180}, {0x7FFE, 0x8001}, {0xFF1F, 0x00E8}, {0x1FFF, 0xE800}, {0x5864, 0x2520}, {0xF872, 0x4E1F},
};

// Sixteen words at a time: a word that may end a sync word is rare in audio, and only then are its neighbours compared.
// Each file added is searched so, which makes this loop a large share of what describing a WAV file computes.
bool holds_sync_word(std::span<const std::uint16_t> words) {
    // The second words of those above, and the middle word of the S/PDIF preamble at an odd offset.
    constexpr std::uint16_t ends[] = {0x0180, 0x8001, 0x00E8, 0xE800, 0x2520, 0x4E1F, 0x1FF8};
    auto ends_sync_word = [&](std::size_t index) {
        for (const sync_word& sync : even_sync_words)
            if (words[index - 1] == sync.first && words[index] == sync.second)
                return true;
        return index + 1 < words.size() && (words[index - 1] >> 8) == 0x72 && words[index] == 0x1FF8 &&
               (words[index + 1] & 0xFF) == 0x4E;
    };
    // Made once: the compiler would make each again for every block.
    __m128i wanted[std::size(ends)];
    for (std::size_t n = 0; n < std::size(wanted); ++n)
        wanted[n] = _mm_set1_epi16(short(ends[n]));
    auto hits_in = [&](std::size_t index) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data() + index));
        __m128i hits = _mm_cmpeq_epi16(block, wanted[0]);
#pragma GCC unroll 8
        for (std::size_t n = 1; n < std::size(wanted); ++n)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted[n]));
        return hits;
    };
    auto any_ends = [&](std::size_t index, std::size_t count) {
        for (std::size_t at = index; at < index + count; ++at)
            if (ends_sync_word(at))
                return true;
        return false;
    };
    std::size_t index = 1;
    for (; index + 16 <= words.size(); index += 16)
        if (_mm_movemask_epi8(_mm_or_si128(hits_in(index), hits_in(index + 8))) && any_ends(index, 16))
            return true;
    for (; index + 8 <= words.size(); index += 8)
        if (_mm_movemask_epi8(hits_in(index)) && any_ends(index, 8))
            return true;
    for (; index < words.size(); ++index)
        if (ends_sync_word(index))
            return true;
    return false;
}

// A block for the words searched, not cleared, since each file fills what it reads. Those of the usual size are kept
// for the next file, in the process: a new one costs the heap a walk of its free blocks, which grow in number with the
// rows that a long add keeps. Not per thread: a thread's own object is destroyed as the thread ends, after the storage
// that holds it may have been freed.
class search_block {
public:
    explicit search_block(std::size_t words) : words_(words) {
        if (words_ <= usual_words) {
            const std::lock_guard lock(kept_lock);
            if (!kept.empty()) {
                block_ = std::move(kept.back());
                kept.pop_back();
                return;
            }
        }
        block_ = std::make_unique_for_overwrite<std::uint16_t[]>(std::max(words_, usual_words));
    }
    ~search_block() {
        const std::lock_guard lock(kept_lock);
        if (words_ <= usual_words && kept.size() < most_kept)
            kept.push_back(std::move(block_));
    }
    search_block(const search_block&) = delete;
    search_block& operator=(const search_block&) = delete;

    std::uint16_t* get() const { return block_.get(); }

private:
    // 32 packets of 4,096 bytes, and a word to spare.
    static constexpr std::size_t usual_words = (32 << 12) / 2 + 1;
    // As many as threads describe files at once, and a few more.
    static constexpr std::size_t most_kept = 4;
    static inline std::mutex kept_lock;
    static inline std::vector<std::unique_ptr<std::uint16_t[]>> kept;

    std::size_t words_;
    std::unique_ptr<std::uint16_t[]> block_;
};

} // namespace

std::optional<wave_chunks> read_wave_chunks(stream& source) {
    if (!source.can_seek() || source.seek(0, SEEK_SET) != 0)
        return std::nullopt;
    const std::int64_t size = source.get_size();
    const std::string header = read_bytes(source, header_size);
    byte_reader in(header);
    const std::string_view form = in.text(4);
    in.skip(4);
    if (!in.skip_magic("WAVE") || !(form == "RIFF" || form == "RIFX" || form == "RF64" || form == "BW64")) {
        source.seek(0, SEEK_SET);
        return std::nullopt;
    }
    wave_chunks file;
    // Big-endian and 64-bit forms are left to libavformat.
    file.plain = form == "RIFF";
    bool data_seen = false;
    for (std::int64_t at = header_size; form == "RIFF" && at + chunk_header_size <= size;) {
        source.seek(at, SEEK_SET);
        const std::string chunk_header = read_bytes(source, chunk_header_size);
        byte_reader chunk(chunk_header);
        const std::string_view name = chunk.text(4);
        const std::int64_t length = chunk.u32_le();
        const std::int64_t body = at + chunk_header_size;
        const std::int64_t end = body + length;
        // libavformat's walk ends at zeros after the audio, where its reading of packets searches on for audio.
        if (name == std::string_view("\0\0\0\0", 4) && length == 0 && data_seen) {
            file.audio_may_follow = true;
            break;
        }
        if (!chunk.ok() || end > size) {
            file.plain = false;
            break;
        }
        auto read_body = [&] {
            file.plain &= length <= largest_chunk_read;
            return length <= largest_chunk_read ? read_bytes(source, std::size_t(length)) : std::string();
        };
        if (name == "fmt ") {
            if (!file.has_format)
                read_format(byte_reader(read_body()), file);
        } else if (name == "data") {
            // libavformat's packets would begin at a later "data" chunk, and one without a size goes on to the end.
            file.plain &= !data_seen && length > 0;
            file.data_start = data_seen ? -1 : body;
            file.data_size = length;
            if (data_seen || length == 0)
                break;
            data_seen = true;
        } else if (name == "LIST" || name == "list") {
            const std::string list = read_body();
            byte_reader items(list);
            file.plain &= length >= 4;
            if (items.skip_magic("INFO"))
                read_info(items, file);
        } else if (std::ranges::count(other_chunks, name) > 0) {
            file.plain = false;
        }
        if (end >= size)
            break;
        at = end + (end & 1);
    }
    source.seek(0, SEEK_SET);
    return file;
}

bool may_hold_frames(stream& source, const wave_chunks& file) {
    const std::int64_t searched = searched_bytes(file);
    if (file.data_start < 0 || (file.audio_may_follow && file.data_size < searched))
        return true;
    source.seek(file.data_start, SEEK_SET);
    const std::int64_t count = std::clamp<std::int64_t>(source.get_size() - file.data_start, 0, searched);
    const search_block buffer(std::size_t(count + 1) / 2 + 1);
    std::size_t read = 0;
    for (int got = 1; got > 0 && read < std::size_t(count); read += got)
        got = read_some(source, reinterpret_cast<char*>(buffer.get()) + read, int(count - read));
    source.seek(0, SEEK_SET);
    if (read % 2)
        reinterpret_cast<char*>(buffer.get())[read] = 0;
    const std::span<const std::uint16_t> words(buffer.get(), (read + 1) / 2);
    // AC-3 is taken only where its frames begin the data, also byte-swapped or behind a 16-byte lead.
    const std::uint16_t first = words.empty() ? 0 : words[0];
    return first == 0x770B || first == 0x0B77 || first == 0x1001 || holds_sync_word(words);
}
