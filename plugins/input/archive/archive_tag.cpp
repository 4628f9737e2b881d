/*
 * Reads a member's tag by opening the member as a stream and letting the core create the tag for
 * it. Fields and format come from that inner tag, while the info list combines its entries with a
 * description of the archive.
 */
#include "plugins/input/archive/archive_tag.h"

#include "common/core/core.h"
#include "contracts/list_info.h"
#include "plugins/input/archive/member_stream.h"
#include "shared/decoding/container_info.h"
#include "shared/decoding/file_names.h"

bool archive_tag::open(stream* source, const list_info* track) {
    // Released before the next line replaces the stream it was created on.
    fields_.reset();
    member_ = track ? open_member_stream(track->path) : nullptr;
    if (!member_)
        return false;
    list_info member_record{.path = member_->path};
    fields_ = core::create_tag(member_.get(), &member_record);
    if (!fields_)
        return false;
    path_ = track->path;
    info_ = describe_container({path_, source ? source->get_size() : 0, L"Archive", L"VuMo Archive Unpacker"},
                               fields_->get_info());
    return true;
}

bool archive_tag::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(L"zip;rar", source, path);
}
