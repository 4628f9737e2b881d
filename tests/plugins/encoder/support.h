// Driving the encoder libraries as the recording, broadcast and conversion tools do, and judging what they write.
#pragma once

#include "contracts/tag.h"
#include "contracts/writer.h"
#include "tests/kit/audio.h"

#include <map>
#include <string>

// The source tag that a conversion hands to a writer.
class source_fields final : public created_component<tag> {
public:
    explicit source_fields(std::map<std::wstring, std::wstring> values) : values_(std::move(values)) {}

    bool open(stream*, const list_info*) override { return true; }
    const wchar_t* get_path() override { return L""; }
    const wchar_t* get_field(const wchar_t* name) override;
    void set_field(const wchar_t* name, const wchar_t* value) override { values_[name] = value; }
    bool update() override { return false; }
    void remove() override { values_.clear(); }
    const format_info* get_format() override { return &format_; }
    const info_list* get_info() override { return nullptr; }
    bool accepts_file(stream*, const wchar_t*) override { return false; }

private:
    std::map<std::wstring, std::wstring> values_;
    format_info format_;
};

struct writing {
    int written = 0; // 0, or the first -1 of `write`
    int closed = 0;
};

// Opens, writes the sound in 16-bit blocks of `block_bytes`, and closes.
writing encode(writer& encoder, writer_use use, const std::wstring& path, const kit::sound& source,
               tag* fields = nullptr, int block_bytes = 2048);
// What a broadcast takes from a cast writer while it writes.
std::string cast_bytes(writer& encoder, const kit::sound& source);

// The settings that a writer reads at its next `open`.
void store_setting(const wchar_t* section, const wchar_t* key, int value);

// From 300 to 3000 Hz, on every channel: it never repeats itself, and codecs leave it in place.
kit::sound sweep(double seconds, int rate, int channels);

// A sweep to find the encoder's delay by; a tone, which a lossy codec keeps well above its own noise; and a different
// tone at the end, which an encoder that dropped its last samples would lose.
kit::sound test_sound(int rate, int channels);

// The decoded sound less the encoder's delay, found by matching the source between 0.02 and 0.12 seconds, which
// must not repeat itself.
struct decoded_alignment {
    std::size_t delay = 0;
    kit::sound aligned;
};
decoded_alignment align(const kit::sound& source, const kit::sound& decoded);
