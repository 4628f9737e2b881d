// The common part of the encoder libraries' writers: per-use settings, a new file or the cast FIFO, PCM gathered into
// whole encoder frames, the flush at the end and the copy of the source's tag.
//
// `open`, `write` and `close` run on one thread at a time; `cast_read` and `cast_available` may run on another.
#pragma once

#include "contracts/writer.h"
#include "plugins/encoder/family/encoded_output.h"
#include "plugins/encoder/family/frame_encoder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct writer_identity {
    const wchar_t* name;
    const wchar_t* extension;
    // By use: file, record, cast. A page is found by its name under the parent "Encoder".
    std::array<const wchar_t*, 3> page_names;
    bool casts = true;
    // MP2, AC-3 and MP3 encoders take 16-bit samples: the input is rounded and clipped to them first.
    bool takes_16_bit = true;
};

class family_writer : public created_component<writer> {
public:
    explicit family_writer(const writer_identity& identity) : identity_(identity) {}

    const wchar_t* get_module_path() override;
    const wchar_t* get_name() override { return identity_.name; }
    config_page* get_config_page(writer_use use) override;
    bool open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) override;
    // -1 when the encoder refuses the format, when a block's format differs from the first's, or when encoding or
    // writing fails; after that every call fails.
    int write(const audio_format* format, const void* data, int bytes) override;
    // Encodes the rest, padded with silence, and empties the encoder. -1 when anything failed on the way, or when the
    // tag could not be copied; the file is complete in either case. A file that received nothing is removed.
    int close() override;
    const wchar_t* get_file_path() override { return path_.c_str(); }
    const wchar_t* get_extension() override { return identity_.extension; }
    bool supports_cast() override { return identity_.casts; }
    int cast_read(void* buffer, int bytes) override { return output_.cast.read(buffer, bytes); }
    int cast_available() override { return output_.cast.size(); }

protected:
    // Reads the use's settings; called by every `open`.
    virtual void read_settings(writer_use use) = 0;
    // Null when the encoder cannot take the format with the settings read.
    virtual std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) = 0;

    writer_use use() const { return use_; }

private:
    bool accepts(const audio_format& format);
    void append(const audio_format& format, const void* data, int bytes);
    void encode_whole_frames();
    void end_stream();

    const writer_identity identity_;
    writer_use use_ = writer_use::file;
    std::wstring path_;
    tag* source_tag_ = nullptr;
    encoded_output output_;
    std::unique_ptr<frame_encoder> encoder_;
    audio_format format_;
    bool started_ = false;
    bool failed_ = false;
    std::vector<float> pending_;
    std::size_t pending_start_ = 0;
    std::vector<std::byte> partial_sample_;
};
