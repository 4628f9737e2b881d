/*
 * Converts incoming blocks to 16 bits, gathers them in `samples_` and writes a frame whenever
 * enough are there. The size of each written frame is kept in `frame_size_table_`. `close` writes
 * the shorter last frame, then builds the final file from header, table and frames, and copies the
 * tag fields into it. The calls must come in the order `open`, `write`, `close`, and once
 * `failed_` is set `write` takes nothing more until the next `open`.
 */
#include "plugins/input/tta/tta_writer.h"

#include "common/audio/dsp.h"
#include "common/core/core.h"
#include "common/core/file_replacement.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "common/core/utility.h"
#include "plugins/input/tta/tta_frame_encoder.h"
#include "shared/decoding/decoder.h"
#include "shared/decoding/stream_io.h"

bool tta_writer::open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) {
    if (use == writer_use::cast || !*or_empty(path_without_extension))
        return false;
    source_tag_ = source_tag;
    started_ = failed_ = false;
    header_ = tta_header_info();
    samples_.clear();
    frame_size_table_.clear();
    file_path_ = utility::make_file_path((std::wstring(path_without_extension) + L".tta").c_str()).wstr();
    // CREATE_NEW fails when the file exists, so no existing file is overwritten.
    output_file_.reset(
        CreateFileW(file_path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr));
    return bool(output_file_);
}

int tta_writer::write(const audio_format* format, const void* data, int bytes) {
    // Must come before anything uses the channels or rate in `header_`, which `accepts` sets from
    // the first block.
    failed_ = failed_ || !output_file_ || !format || !accepts(*format);
    if (failed_)
        return -1;
    dsp::append_as_16(sample_index_of(*format), data, bytes, samples_);

    const std::size_t frame_samples = std::size_t(header_.frame_length()) * header_.format.channels;
    std::size_t done = 0;
    for (; !failed_ && samples_.size() - done >= frame_samples; done += frame_samples)
        failed_ = !write_frame(std::span(samples_).subspan(done, frame_samples));
    // What does not fill a frame waits for the next block or for `close`.
    samples_.erase(samples_.begin(), samples_.begin() + done);
    return failed_ ? -1 : 0;
}

int tta_writer::close() {
    if (!output_file_)
        return -1;
    // Drops samples that lack their partners in the other channels: in stereo, 4001 become 4000.
    samples_.resize(samples_.size() - samples_.size() % header_.format.channels);
    if (!failed_ && !samples_.empty())
        failed_ = !write_frame(samples_);
    // The file is opened anew by its path to be put together, so the writing handle has to be gone
    // first.
    output_file_.reset();
    // After a failure too, so that what was written can be played.
    bool playable = put_table_before_frames();
    return playable && !failed_ && (!source_tag_ || copy_standard_fields(*source_tag_, file_path_)) ? 0 : -1;
}

bool tta_writer::accepts(const audio_format& format) {
    if (sample_index_of(format) == sample_none || format.channels < 1 || format.channels > decoder::max_channels ||
        format.samplerate < 1 || format.samplerate > decoder::max_samplerate)
        return false;
    // The first usable format is kept for the whole file, and later blocks are compared with it.
    if (!std::exchange(started_, true))
        header_.format = {audio_format(format.channels, format.samplerate)};
    return format.channels == header_.format.channels && format.samplerate == header_.format.samplerate;
}

bool tta_writer::write_frame(std::span<const std::int16_t> samples) {
    const std::uint32_t length = std::uint32_t(samples.size() / header_.format.channels);
    const std::string frame = tta_encode_frame(samples, header_.format.channels);
    DWORD written = 0;
    if (length > UINT32_MAX - header_.data_length ||
        !WriteFile(output_file_.get(), frame.data(), DWORD(frame.size()), &written, nullptr) || written != frame.size())
        return false;
    // Counted only after the whole frame was written, so that length and table never include one
    // that failed.
    header_.data_length += length;
    frame_size_table_ += little_endian(written);
    return true;
}

bool tta_writer::put_table_before_frames() {
    auto frames = core::create_stream(file_path_.c_str(), false);
    file_replacement whole(file_path_);
    // Length and table are known only now, and they stand before the frames, so the frames are
    // copied behind them.
    whole.write(tta_header_bytes(header_) + with_checksum(frame_size_table_));
    return frames && copy_range(*frames, 0, frames->get_size(), whole) && commit_under(*frames, whole);
}
