// The `input` around a decoder: it converts the samples, keeps the position, makes seeks exact and waits for a network.
#pragma once

#include "shared/decoding/decoder.h"
#include "shared/decoding/file_names.h"

#include <chrono>

class decoder_input : public created_component<input> {
public:
    bool open(stream* source, const list_info* track, int resolution, int dither) final;
    void close() final;
    void seek(double seconds) final;
    format_info* get_format(format_info* format) final;
    int read(void* buffer, int bytes) final;
    double get_position() final { return position_; }
    bool is_buffering() final { return decoder_ && source_->buffering; }
    bool can_seek() final { return !decoder_ || source_->can_seek(); }
    bool accepts_content_type(const wchar_t* content_type) final;
    bool accepts_file(stream* source, const wchar_t* path) final;

protected:
    // The lists are separated by ";". A format with a content type is also taken from an address, by its extension.
    explicit decoder_input(const wchar_t* extensions, const wchar_t* content_types = L"")
        : extensions_(extensions), content_types_(content_types) {}

    virtual std::unique_ptr<decoder> make_decoder(const stream& source) = 0;

private:
    bool fill_queue();
    bool must_wait_for_network();
    bool gives_up_undecodable_station(bool decoded);
    audio_format queued_format() const;

    std::wstring_view extensions_;
    std::wstring_view content_types_;
    stream* source_ = nullptr;
    std::unique_ptr<decoder> decoder_;
    int resolution_ = resolution_int16;
    pcm_queue pending_;
    audio_format delivered_format_;
    double position_ = 0;
    std::int64_t frames_to_skip_ = 0;
    bool ended_ = false;
    bool judging_ = false; // whether the time without audio runs
    std::chrono::steady_clock::time_point last_audio_;
    int audio_run_ = 0;
    audio_format run_format_;
};
