// The tag of formats whose fields lie in ID3 or APE tags around the audio. A derived class adds the format's probe.
#pragma once

#include "common/tags/vumo_tag.h"
#include "shared/decoding/basic_tag.h"

class ape_tag_component : public basic_tag {
public:
    const wchar_t* get_field(const wchar_t* name) final;
    void set_field(const wchar_t* name, const wchar_t* value) final;
    bool update() final { return source() && container_.update(starts_with_id3v2_ ? vumo_tag::id3v2 : written_); }
    bool can_update() final { return true; }
    void remove() final { container_.remove(); }

protected:
    ape_tag_component(const wchar_t* extensions, vumo_tag::mode written) : basic_tag(extensions), written_(written) {}

    // Reads the audio's header and calls `describe`.
    virtual bool probe(stream& source) = 0;

private:
    bool read(stream& source, const list_info*) final;

    vumo_tag::mode written_;
    // The fields are read from such a tag, so they are written there too, and the tags at the end follow.
    bool starts_with_id3v2_ = false;
    vumo_tag container_;
    std::wstring value_buffer_;
};
