#include "shared/decoding/ape_tag_component.h"

#include "common/core/text.h"
#include "shared/decoding/stream_io.h"

const wchar_t* ape_tag_component::get_field(const wchar_t* name) {
    value_buffer_ = from_utf8(container_.get_field(to_utf8(or_empty(name)).c_str()));
    return value_buffer_.c_str();
}

void ape_tag_component::set_field(const wchar_t* name, const wchar_t* value) {
    container_.set_field(to_utf8(or_empty(name)).c_str(), to_utf8(or_empty(value)).c_str());
}

bool ape_tag_component::read(stream& source, const list_info*) {
    if (!container_.set_stream(&source))
        return false;
    starts_with_id3v2_ = source.seek(0, SEEK_SET) == 0 && peek_bytes(source, 3) == "ID3";
    return probe(source);
}
