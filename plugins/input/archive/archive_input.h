// Plays a member of an archive, through the decoder that the member's own extension selects.
#pragma once

#include "contracts/input.h"
#include "contracts/stream.h"

class archive_input final : public created_component<input> {
public:
    // Closes what was open before, so one instance can open several tracks in turn. Fails without
    // a track.
    bool open(stream* source, const list_info* track, int resolution, int dither) override;
    void close() override;
    void seek(double seconds) override;
    // With no decoder, the caller's `format` comes back untouched.
    format_info* get_format(format_info* format) override { return decoder_ ? decoder_->get_format(format) : format; }
    // With no decoder, -1 tells this apart from a read of zero bytes.
    int read(void* buffer, int bytes) override { return decoder_ ? decoder_->read(buffer, bytes) : -1; }
    double get_position() override { return decoder_ ? decoder_->get_position() : 0; }
    bool is_buffering() override { return false; }
    bool can_seek() override { return false; }
    bool accepts_content_type(const wchar_t*) override { return false; }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    // Declared before the decoder, so that it is destroyed after the decoder that was created on
    // it.
    component_ptr<stream> member_;
    component_ptr<input> decoder_;
};
