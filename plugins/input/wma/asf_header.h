// The header of an ASF file, with the attributes that four of its objects hold. Whatever is not edited is written back
// as it was read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class stream;

struct asf_attribute {
    enum value_type : std::uint16_t { text_type, bytes_type, bool_type, dword_type, qword_type, word_type };
    enum class home { description, extended_description, metadata, metadata_library };

    // Numbers in decimal; empty for other types that are no text.
    std::wstring text() const;
    // Keeps a number's type.
    void set_text(const std::wstring& text);

    home place;
    std::wstring name;
    std::uint16_t type = text_type;
    std::string value;
    std::uint32_t language_and_stream = 0; // in the two metadata objects only
};

// The first audio stream of a file, and its length, as the file's header gives them.
struct asf_audio {
    std::uint16_t format_tag = 0; // of its WAVEFORMATEX
    std::uint16_t channels = 0;
    std::uint32_t samplerate = 0;
    std::uint32_t bytes_per_second = 0;
    std::uint16_t bits_per_sample = 0;
    double seconds = 0;
};

class asf_header {
public:
    // Nothing when the stream does not begin with an intact header.
    static std::optional<asf_header> read(stream& source);

    const std::vector<asf_attribute>& attributes() const { return attributes_; }
    // Changes every attribute of that name, and returns whether there was one. An empty text removes them.
    bool change(std::wstring_view name, const std::wstring& text);
    void add(const std::wstring& name, const std::wstring& text);

    // Of the header as it was read.
    std::int64_t size() const { return size_; }
    // Nothing unless the header gives all of it, and a length that holds for a file of that size: a header written for
    // a broadcast, or for a file of another size, tells no length, which reading the packets then finds.
    std::optional<asf_audio> audio(std::int64_t file_size) const;
    // Nothing when a value is too long for the format.
    std::optional<std::string> bytes(std::int64_t size_of_the_rest) const;

private:
    struct object {
        std::string id;
        std::string body;
    };

    static std::optional<std::vector<object>> parse_objects(std::string_view bytes);
    bool parse_attributes(const object& holder);
    std::string attribute_bytes(asf_attribute::home place) const;
    std::string object_bytes(const std::vector<object>& objects, std::int64_t file_size) const;

    std::int64_t size_ = 0;
    std::vector<object> objects_;
    std::vector<object> extension_objects_;
    std::vector<asf_attribute> attributes_;
};
