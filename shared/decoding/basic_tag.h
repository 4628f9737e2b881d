// The base of the decoders' tags: the stream, the audio properties, the information rows and the standard fields.
// As it stands it is read-only.
#pragma once

#include "contracts/info_list.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <map>
#include <optional>

class decoder;

// By the names of standard_tag_fields. A field that is absent and one that is empty are the same.
using tag_fields = std::map<std::wstring, std::wstring>;

class basic_tag : public created_component<tag> {
public:
    bool open(stream* source, const list_info* track) final;
    const wchar_t* get_path() final { return source_ ? source_->path.c_str() : L""; }
    const wchar_t* get_field(const wchar_t* name) override;
    void set_field(const wchar_t* name, const wchar_t* value) override;
    bool update() override { return false; }
    bool can_update() override { return false; }
    void remove() override {}
    const format_info* get_format() final { return &format_; }
    const info_list* get_info() final { return source_ ? &info_ : nullptr; }
    bool accepts_file(stream* source, const wchar_t* path) final;

    // For `read`, and for the probes that it calls.
    void describe(const format_info& format, const std::wstring& format_name, const std::wstring& decoder_name);
    void add_row(const std::wstring& name, std::wstring value) { info_.add(name, std::move(value)); }
    void add_replaygain_rows();

protected:
    // The extensions are a list such as "mp3;mp2".
    explicit basic_tag(const wchar_t* extensions) : extensions_(extensions) {}

    // Sets the fields and calls `describe`. The rows "Path" and "FileSize" are there already.
    virtual bool read(stream& source, const list_info* track) = 0;

    stream* source() const { return source_; }
    // The fields that differ from those of the file.
    tag_fields changes() const;
    // The file holds these from now on.
    void mark_stored(const tag_fields& changes);

private:
    const wchar_t* extensions_;
    stream* source_ = nullptr;
    format_info format_;
    info_list info_;
    tag_fields fields_;
    tag_fields stored_fields_;
};

// The spelling of standard_tag_fields for a name in any letter case; null for other names.
const wchar_t* standard_field_name(std::wstring_view name);

// The decoder's format, in the resolution that the stream's player asks of it.
format_info format_when_played(const decoder& audio, const stream& source);
