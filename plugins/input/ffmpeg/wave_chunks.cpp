#include "plugins/input/ffmpeg/wave_chunks.h"

#include "common/core/byte_reader.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <array>
#include <string_view>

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

// Without an early end, so that the compiler compares many words at once.
bool holds_sync_word(std::span<const std::uint16_t> words) {
    bool found = false;
    for (std::size_t index = 0; index + 1 < words.size(); ++index)
        for (const sync_word& sync : even_sync_words)
            found |= (words[index] == sync.first) & (words[index + 1] == sync.second);
    // The S/PDIF preamble 72 F8 1F 4E, which is searched for at every offset, at an odd one.
    for (std::size_t index = 0; index + 2 < words.size(); ++index)
        found |= ((words[index] >> 8) == 0x72) & (words[index + 1] == 0x1FF8) & ((words[index + 2] & 0xFF) == 0x4E);
    return found;
}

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
    std::vector<std::uint16_t> words(std::size_t(count + 1) / 2);
    std::size_t read = 0;
    for (int got = 1; got > 0 && read < std::size_t(count); read += got)
        got = read_some(source, reinterpret_cast<char*>(words.data()) + read, int(count - read));
    source.seek(0, SEEK_SET);
    words.resize((read + 1) / 2);
    // AC-3 is taken only where its frames begin the data, also byte-swapped or behind a 16-byte lead.
    const std::uint16_t first = words.empty() ? 0 : words[0];
    return first == 0x770B || first == 0x0B77 || first == 0x1001 || holds_sync_word(words);
}
