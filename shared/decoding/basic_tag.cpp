#include "shared/decoding/basic_tag.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/playback_settings.h"
#include "shared/decoding/decoder.h"
#include "shared/decoding/file_names.h"

bool basic_tag::open(stream* source, const list_info* track) {
    source_ = nullptr;
    if (!source)
        return false;
    fields_.clear();
    info_.clear();
    add_row(L"Path", source->path);
    add_row(L"FileSize", std::to_wstring(source->get_size()));
    source->seek(0, SEEK_SET);
    if (!read(*source, track))
        return false;
    source_ = source;
    stored_fields_ = fields_;
    add_replaygain_rows();
    return true;
}

const wchar_t* basic_tag::get_field(const wchar_t* name) {
    const wchar_t* field = standard_field_name(or_empty(name));
    return field ? fields_[field].c_str() : L"";
}

void basic_tag::set_field(const wchar_t* name, const wchar_t* value) {
    if (const wchar_t* field = standard_field_name(or_empty(name)))
        fields_[field] = or_empty(value);
}

bool basic_tag::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(extensions_, source, path);
}

void basic_tag::describe(const format_info& format, const std::wstring& format_name, const std::wstring& decoder_name) {
    format_ = format;
    add_row(L"Format", format_name);
    add_row(L"Decoder", decoder_name);
}

void basic_tag::add_replaygain_rows() {
    for (const wchar_t* name : standard_tag_fields)
        if (std::wstring_view(name).starts_with(L"replaygain_") && *get_field(name))
            add_row(name, get_field(name));
}

tag_fields basic_tag::changes() const {
    tag_fields changed = fields_;
    std::erase_if(changed, [&](const auto& field) {
        auto stored = stored_fields_.find(field.first);
        return stored == stored_fields_.end() ? field.second.empty() : stored->second == field.second;
    });
    return changed;
}

void basic_tag::mark_stored(const tag_fields& changes) {
    for (const auto& [name, value] : changes)
        stored_fields_[name] = value;
}

const wchar_t* standard_field_name(std::wstring_view name) {
    for (const wchar_t* field : standard_tag_fields)
        if (equal_ignoring_case(name, field))
            return field;
    return nullptr;
}

format_info format_when_played(const decoder& audio, const stream& source) {
    auto settings = source.main_player ? first_component<playback_settings>() : nullptr;
    int resolution = audio.resolution_for(settings ? settings->get_resolution() : resolution_int16);
    const format_info& own = audio.format;
    return {format_for_resolution(resolution, own.channels, own.samplerate), own.duration, own.bitrate};
}
