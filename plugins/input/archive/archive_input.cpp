/*
 * Opens an archive member as a stream and lets the core pick a decoder for it, to which the other
 * calls are then forwarded. The member comes from the track's path, so the stream passed to `open`
 * goes unused.
 */
#include "plugins/input/archive/archive_input.h"

#include "common/core/core.h"
#include "contracts/list_info.h"
#include "plugins/input/archive/member_stream.h"
#include "shared/decoding/file_names.h"

bool archive_input::open(stream*, const list_info* track, int resolution, int dither) {
    close();
    member_ = track ? open_member_stream(track->path) : nullptr;
    if (!member_)
        return false;
    // The decoder is chosen by the member's own name, not by "member|archive".
    list_info member_record{.path = member_->path};
    decoder_ = core::create_input(member_.get(), &member_record, resolution, dither);
    return decoder_ != nullptr;
}

void archive_input::close() {
    // The decoder goes first, because it was created on a plain pointer to the member's stream.
    decoder_.reset();
    member_.reset();
}

void archive_input::seek(double seconds) {
    if (decoder_)
        decoder_->seek(seconds);
}

bool archive_input::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(L"zip;rar", source, path);
}
