// Decodes one track of an audio CD, read from the drive named in its path. A track of DTS frames goes through the
// first input of the system that takes "c:\dummy.dts". One CD track is open at a time: `open` waits for the reader
// token that the open track holds. Used on the playback thread; the work on the disc takes the reader lock.
#pragma once

#include "contracts/input.h"
#include "plugins/input/cdda/memory_stream.h"

#include <cstdint>
#include <vector>

class cd_disc;
struct track_record;

void create_reader_token();
void close_reader_token();

class cdda_input final : public created_component<input> {
public:
    // How often a DTS decoder may give nothing in a row before its track counts as ended.
    static constexpr int idle_decoder_reads = 64;

    ~cdda_input() override;

    bool open(stream* source, const list_info* track, int resolution, int dither) override;
    void close() override;
    void seek(double seconds) override;
    format_info* get_format(format_info* format) override;
    int read(void* buffer, int bytes) override;
    double get_position() override;
    bool is_buffering() override { return false; }
    bool can_seek() override { return true; }
    bool accepts_content_type(const wchar_t*) override { return false; }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    enum class chunk { read, failed, ended };

    bool open_track(const list_info* track, int resolution, int dither);
    // Reads one chunk of the disc into the stream.
    chunk read_chunk();
    // Reads until the stream holds at least `bytes`, the range ends or the disc fails.
    chunk fill_stream(int bytes);
    bool detect_dts();
    void find_delegate(int resolution, int dither);
    int read_pcm(void* buffer, int bytes);
    int read_decoded(void* buffer, int bytes);
    int take_decoded(void* buffer, int bytes);
    double byte_rate() const;

    format_info format_{audio_format()};
    double position_ = 0;
    std::int64_t offset_ = 0;
    std::vector<std::uint8_t> rip_buffer_;
    component_ptr<memory_stream> stream_;
    cd_disc* disc_ = nullptr;
    const track_record* entry_ = nullptr;
    int track_ = 0;
    std::int64_t track_bytes_ = 0;
    bool at_end_ = false;
    bool abort_ = false;
    component_ptr<input> delegate_;
    format_info delegate_format_{audio_format()};
    std::vector<std::uint8_t> decoded_;
    bool holds_reader_ = false;
    bool holds_token_ = false;
};
