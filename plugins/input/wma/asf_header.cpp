/*
 * Splits the header of an ASF file into objects and a flat list of attributes, and builds its
 * bytes again from both. Editing works on the attributes; when the bytes are made, the bodies of
 * the objects that hold attributes are generated from that list, while other bodies are copied,
 * apart from the file size and the nested extension. The objects inside the header extension have
 * a list of their own, since they lie within its body. Numbers and texts are copied as raw memory,
 * which relies on little-endian order and the 16-bit wchar_t of Windows.
 */
#include "plugins/input/wma/asf_header.h"

#include "common/core/byte_reader.h"
#include "common/core/text.h"
#include "contracts/guid.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>
#include <cstring>

namespace {

using home = asf_attribute::home;

constexpr GUID header_id = make_guid("{75B22630-668E-11CF-A6D9-00AA0062CE6C}");
constexpr GUID file_properties_id = make_guid("{8CABDCA1-A947-11CF-8EE4-00C00C205365}");
constexpr GUID extension_id = make_guid("{5FBF03B5-A92E-11CF-8EE3-00C00C205365}");
constexpr GUID stream_properties_id = make_guid("{B7DC0791-A9B7-11CF-8EE6-00C00C205365}");
constexpr GUID audio_media_id = make_guid("{F8699E40-5B4D-11CF-A8FD-00805F5C442B}");
// Must keep the order of the enum, because add uses the enum value as an index here.
constexpr std::pair<home, GUID> home_ids[] = {
    {home::description, make_guid("{75B22633-668E-11CF-A6D9-00AA0062CE6C}")},
    {home::extended_description, make_guid("{D2D0A440-E307-11D2-97F0-00A0C95EA850}")},
    {home::metadata, make_guid("{C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA}")},
    {home::metadata_library, make_guid("{44231C94-9498-49D1-A141-1D134E457054}")},
};
// The description object holds exactly these texts, without their names.
constexpr std::wstring_view description_names[] = {L"Title", L"Author", L"Copyright", L"Description", L"Rating"};

// An id of 16 bytes and a size of 8, which counts these 24 bytes as well.
constexpr std::size_t object_head_size = sizeof(GUID) + 8;
// After the object head come the number of objects in 4 bytes and two reserved bytes, 30 in all.
constexpr std::size_t header_head_size = object_head_size + 6;
// These 18 bytes stand before the size of the nested objects and are written back unchanged.
constexpr std::size_t extension_prefix_size = sizeof(GUID) + 2;
// Keeps a damaged size field from causing a huge read.
constexpr std::uint64_t max_header_size = 64 << 20;
constexpr std::uint32_t broadcast_flag = 1;
// Larger packets are taken for damage.
constexpr std::uint32_t largest_packet_size = 1u << 29;
// Durations are in units of 100 nanoseconds.
constexpr std::uint64_t ticks_per_millisecond = 10'000;
// The file may differ from the size in its header by less than a twentieth.
constexpr std::int64_t size_tolerance = 20;

std::string id_bytes(const GUID& id) {
    return {reinterpret_cast<const char*>(&id), sizeof id};
}

std::optional<home> home_with_id(const std::string& id) {
    for (const auto& [place, its_id] : home_ids)
        if (id == id_bytes(its_id))
            return place;
    return std::nullopt;
}

// Takes the lowest bytes of the number, so `size` may be 8 at most: 258 in 2 bytes gives 02 01.
std::string little_endian(std::uint64_t number, std::size_t size) {
    return {reinterpret_cast<const char*>(&number), size};
}

// A last odd byte is dropped, and the text ends at the first null character, so the stored
// terminator does not become part of it.
std::wstring text_in(std::string_view bytes) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

std::string terminated(const std::wstring& text) {
    return {reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)};
}

// Relies on dword, qword and word being neighbours in the enum. The size limit lets text copy the
// value into 64 bits.
bool is_number(const asf_attribute& attribute) {
    return attribute.type >= asf_attribute::dword_type && attribute.type <= asf_attribute::word_type &&
           attribute.value.size() <= sizeof(std::uint64_t);
}

// The two layouts differ in order and width: the extended description has each length right before
// its data and 16-bit value sizes, while the metadata objects put all lengths first and use 32
// bits for the value. record_of must mirror both.
asf_attribute read_attribute(byte_reader& in, home place) {
    asf_attribute attribute{place};
    if (place == home::extended_description) {
        attribute.name = text_in(in.text(in.u16_le()));
        attribute.type = in.u16_le();
        attribute.value = in.text(in.u16_le());
    } else {
        attribute.language_and_stream = in.u32_le();
        const std::size_t name_size = in.u16_le();
        attribute.type = in.u16_le();
        const std::size_t value_size = in.u32_le();
        attribute.name = text_in(in.text(name_size));
        attribute.value = in.text(value_size);
    }
    return attribute;
}

std::string record_of(const asf_attribute& attribute) {
    const std::string name = terminated(attribute.name), type = little_endian(attribute.type, 2);
    if (attribute.place == home::extended_description)
        return little_endian(name.size(), 2) + name + type + little_endian(attribute.value.size(), 2) + attribute.value;
    return little_endian(attribute.language_and_stream, 4) + little_endian(name.size(), 2) + type +
           little_endian(attribute.value.size(), 4) + name + attribute.value;
}

} // namespace

std::wstring asf_attribute::text() const {
    // Starts at zero since a shorter value fills only the low bytes: the two bytes 05 00 read as
    // 5.
    std::uint64_t number = 0;
    if (!is_number(*this))
        return type == text_type ? text_in(value) : L"";
    value.copy(reinterpret_cast<char*>(&number), sizeof number);
    return std::to_wstring(number);
}

void asf_attribute::set_text(const std::wstring& text) {
    // A number is written in the width the value had. Text that is no number turns the attribute
    // into a text attribute.
    if (std::optional<int> number = parse_int(text); number && is_number(*this)) {
        value = little_endian(*number, value.size());
    } else {
        type = text_type;
        value = terminated(text);
    }
}

std::optional<asf_header> asf_header::read(stream& source) {
    source.seek(0, SEEK_SET);
    const std::string head = read_bytes(source, header_head_size);
    byte_reader in(head);
    // A wrong id gives size 0, which the next check refuses along with sizes that are too small,
    // too large or beyond the end of the stream.
    const std::uint64_t size = in.skip_magic(id_bytes(header_id)) ? in.u64_le() : 0;
    if (size < header_head_size || size > max_header_size || std::int64_t(size) > source.get_size())
        return std::nullopt;
    auto objects = parse_objects(read_bytes(source, std::size_t(size - header_head_size)));
    if (!objects)
        return std::nullopt;

    asf_header header;
    header.size_ = size;
    header.objects_ = std::move(*objects);
    for (const object& holder : header.objects_)
        if (!header.parse_attributes(holder))
            return std::nullopt;
    return header;
}

std::optional<asf_audio> asf_header::audio(std::int64_t file_size) const {
    auto first_with_id = [&](const GUID& id, auto&& found) {
        return std::ranges::find_if(objects_,
                                    [&](const object& holder) { return holder.id == id_bytes(id) && found(holder); });
    };
    const auto file = first_with_id(file_properties_id, [](const object&) { return true; });
    const auto stream = first_with_id(
        stream_properties_id, [](const object& holder) { return holder.body.starts_with(id_bytes(audio_media_id)); });
    if (file == objects_.end() || stream == objects_.end())
        return std::nullopt;

    byte_reader properties(file->body);
    properties.skip(sizeof(GUID));
    const auto stated_size = std::int64_t(properties.u64_le());
    // The skips pass over the creation date and packet count, then the send duration, then the
    // upper half of the 64-bit preroll.
    properties.skip(16);
    const std::uint64_t play_ticks = properties.u64_le();
    properties.skip(8);
    const std::uint64_t preroll_ms = properties.u32_le();
    properties.skip(4);
    const std::uint32_t flags = properties.u32_le();
    const std::uint32_t smallest_packet = properties.u32_le();
    // With a stated size of 1,000,000, a file of 960,000 bytes passes, as 40,000 is below 48,000.
    // One of 940,000 fails, as 60,000 is not below 47,000.
    const std::int64_t difference = stated_size > file_size ? stated_size - file_size : file_size - stated_size;
    if (!properties.ok() || (flags & broadcast_flag) || smallest_packet >= largest_packet_size || stated_size <= 0 ||
        file_size <= 0 || difference >= std::min(stated_size, file_size) / size_tolerance)
        return std::nullopt;

    byte_reader in(stream->body);
    // Passes the two ids for stream type and error correction and the time offset. The next skip
    // passes the error correction size, the flags and a reserved field, up to the WAVEFORMATEX.
    in.skip(2 * sizeof(GUID) + 8);
    const std::uint32_t specific_size = in.u32_le();
    in.skip(4 + 2 + 4);
    byte_reader wave = in.sub_reader(specific_size);
    // Braced initializers are evaluated from left to right, so these reads follow the order of the
    // fields in WAVEFORMATEX. The skip after them passes the block alignment.
    asf_audio audio{.format_tag = wave.u16_le(),
                    .channels = wave.u16_le(),
                    .samplerate = wave.u32_le(),
                    .bytes_per_second = wave.u32_le()};
    wave.skip(2);
    audio.bits_per_sample = wave.u16_le();
    // The play duration includes the preroll: 2,030,000,000 ticks are 203,000 ms, and a preroll of
    // 3000 ms leaves 200 seconds. Signed numbers let a larger preroll come out negative and be
    // refused below.
    const auto milliseconds = std::int64_t(play_ticks / ticks_per_millisecond) - std::int64_t(preroll_ms);
    audio.seconds = double(milliseconds) / 1000;
    if (!in.ok() || !wave.ok() || audio.channels == 0 || audio.samplerate == 0 || audio.bytes_per_second == 0 ||
        milliseconds <= 0)
        return std::nullopt;
    return audio;
}

bool asf_header::change(std::wstring_view name, const std::wstring& text) {
    auto has_name = [&](const asf_attribute& attribute) { return equal_ignoring_case(attribute.name, name); };
    // Determined before the removal, so that removing an attribute also reports that it was there.
    const bool found = std::ranges::any_of(attributes_, has_name);
    if (text.empty())
        std::erase_if(attributes_, has_name);
    for (asf_attribute& attribute : attributes_)
        if (has_name(attribute))
            attribute.set_text(text);
    return found;
}

// Does not look for an attribute of the same name. Of two with the same description name,
// attribute_bytes writes the first.
void asf_header::add(const std::wstring& name, const std::wstring& text) {
    const home place = std::ranges::count(description_names, name) ? home::description : home::extended_description;
    attributes_.push_back({place, name, asf_attribute::text_type, terminated(text)});
    // A file may lack the object for this place. The new one has an empty body, which object_bytes
    // fills from the attributes.
    if (std::ranges::none_of(objects_, [&](const object& holder) { return home_with_id(holder.id) == place; }))
        objects_.push_back({id_bytes(home_ids[int(place)].second)});
}

std::optional<std::string> asf_header::bytes(std::int64_t size_of_the_rest) const {
    // Value sizes outside the metadata library are held to 16 bits. A text of 32,767 characters
    // takes 65,536 bytes with its terminator and is refused.
    for (const asf_attribute& attribute : attributes_)
        if (attribute.place != home::metadata_library && attribute.value.size() > UINT16_MAX)
            return std::nullopt;
    // The first pass only measures. The file size field has a fixed width, so the second pass,
    // which puts the real size there, gives the same length.
    const std::size_t size = header_head_size + object_bytes(objects_, 0).size();
    constexpr std::string_view reserved = "\x01\x02";
    return id_bytes(header_id) + little_endian(size, 8) + little_endian(objects_.size(), 4) + std::string(reserved) +
           object_bytes(objects_, size + size_of_the_rest);
}

std::optional<std::vector<asf_header::object>> asf_header::parse_objects(std::string_view bytes) {
    std::vector<object> objects;
    byte_reader in(bytes);
    while (!in.at_end()) {
        std::string id(in.text(sizeof(GUID)));
        // The stated size includes the head: 100 means a body of 76 bytes.
        objects.push_back({id, std::string(in.text(in.u64_le() - object_head_size))});
    }
    return in.ok() ? std::optional(std::move(objects)) : std::nullopt;
}

bool asf_header::parse_attributes(const object& holder) {
    byte_reader in(holder.body);
    const std::optional<home> place = home_with_id(holder.id);
    if (holder.id == id_bytes(extension_id)) {
        in.skip(extension_prefix_size);
        auto inner = parse_objects(in.text(in.u32_le()));
        // Only one list of nested objects can be kept, so another extension is refused once that
        // list has entries. The check below refuses an extension inside the extension, which
        // limits the recursion to one level.
        if (!in.ok() || !inner || !extension_objects_.empty())
            return false;
        extension_objects_ = std::move(*inner);
        return std::ranges::all_of(extension_objects_, [&](const object& inner_holder) {
            return inner_holder.id != holder.id && parse_attributes(inner_holder);
        });
    }
    if (place == home::description) {
        // The five 16-bit lengths stand together before the five texts, so one reader walks the
        // lengths while the other walks the texts. Empty texts become no attributes.
        byte_reader sizes = in.sub_reader(2 * std::size(description_names));
        for (std::wstring_view name : description_names)
            if (std::string value(in.text(sizes.u16_le())); !value.empty())
                attributes_.push_back({*place, std::wstring(name), asf_attribute::text_type, value});
    } else if (place) {
        for (int left = in.u16_le(); left > 0 && in.ok(); --left)
            attributes_.push_back(read_attribute(in, *place));
    }
    // An object of another kind reads nothing here and passes; its body stays in the object list.
    return in.ok();
}

std::string asf_header::attribute_bytes(home place) const {
    std::string head, records;
    if (place == home::description) {
        // Writes all five lengths in their fixed order, with 0 for a missing text, since the
        // position alone tells which text is meant.
        for (std::wstring_view name : description_names) {
            auto found =
                std::ranges::find_if(attributes_, [&](auto& each) { return each.place == place && each.name == name; });
            const std::string value = found == attributes_.end() ? "" : found->value;
            head += little_endian(value.size(), 2);
            records += value;
        }
        return head + records;
    }
    for (const asf_attribute& attribute : attributes_)
        if (attribute.place == place)
            records += record_of(attribute);
    return little_endian(std::ranges::count(attributes_, place, &asf_attribute::place), 2) + records;
}

std::string asf_header::object_bytes(const std::vector<object>& objects, std::int64_t file_size) const {
    constexpr std::size_t file_size_offset = sizeof(GUID);
    std::string result;
    // Copies each object, so that the replaced bodies do not change the stored ones in this const
    // method.
    for (auto [id, body] : objects) {
        if (std::optional<home> place = home_with_id(id)) {
            body = attribute_bytes(*place);
        } else if (id == id_bytes(extension_id)) {
            const std::string inner = object_bytes(extension_objects_, file_size);
            // Keeps the prefix as read but states the size of the nested objects anew, since
            // edited attributes may have changed it.
            body = body.substr(0, extension_prefix_size) + little_endian(inner.size(), 4) + inner;
        } else if (id == id_bytes(file_properties_id) && body.size() >= file_size_offset + 8) {
            body.replace(file_size_offset, 8, little_endian(file_size, 8));
        }
        result += id + little_endian(object_head_size + body.size(), 8) + body;
    }
    return result;
}
