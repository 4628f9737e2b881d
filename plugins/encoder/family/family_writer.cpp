/*
 * Carries PCM from write to an encoder and its output. open resets all state and picks the target;
 * the first write fixes the format and starts the encoder. Each block is cut to whole samples,
 * converted by append to floats in 16-bit scale in pending_, and encoded in whole frames. close
 * pads and flushes the rest, closes the file and copies the tag. A failure in write sticks until
 * the next open.
 */
#include "plugins/encoder/family/family_writer.h"

#include "common/audio/dsp.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "contracts/config_page.h"
#include "contracts/module.h"
#include "plugins/encoder/family/use_settings.h"

const wchar_t* family_writer::get_module_path() {
    return ::get_module_path();
}

config_page* family_writer::get_config_page(writer_use use) {
    // The range check must come first, since the use indexes an array of three. A null name means
    // that the use has no page.
    if (!is_writer_use(use) || !identity_.page_names[int(use)])
        return nullptr;
    const wchar_t* wanted = identity_.page_names[int(use)];
    return find_component<config_page>([&](config_page& page) {
               const wchar_t* parent = page.get_parent_name();
               return parent && equal_ignoring_case(parent, L"encoder") && equal_ignoring_case(page.get_name(), wanted);
           })
        .release();
}

bool family_writer::open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) {
    if (!is_writer_use(use) || (use == writer_use::cast && !identity_.casts))
        return false;
    encoder_.reset();
    output_.close_file();
    output_.cast.flush();
    output_.clear_failure();
    pending_.clear();
    pending_start_ = 0;
    partial_sample_.clear();
    started_ = failed_ = false;
    // use() still returns the former use here, so overrides must go by the argument.
    read_settings(use);
    use_ = use;
    source_tag_ = source_tag;
    path_.clear();
    if (use == writer_use::cast)
        return true;
    // Without a file the audio would go nowhere while every write reported success.
    if (!*or_empty(path_without_extension))
        return false;
    return output_.create_file(path_without_extension + (L'.' + std::wstring(identity_.extension)), path_);
}

int family_writer::write(const audio_format* format, const void* data, int bytes) {
    if (failed_ || !format || bytes < 0 || (bytes > 0 && !data) || (use_ != writer_use::cast && !output_.has_file()))
        return failed_ = true, -1;
    if (!started_) {
        format_ = *format;
        // Set before the encoder is tried, so that a refused format is not tried again with the
        // next block.
        started_ = true;
        encoder_ = accepts(format_) ? start(format_, output_) : nullptr;
    }
    // One stream has one format: a block in another would be garbage in it.
    failed_ = !encoder_ || format->channels != format_.channels || format->samplerate != format_.samplerate ||
              sample_index_of(*format) == sample_none;
    if (failed_)
        return -1;
    // A block may end inside a sample: its first bytes wait for the rest.
    const auto* bytes_in = static_cast<const std::byte*>(data);
    partial_sample_.insert(partial_sample_.end(), bytes_in, bytes_in + bytes);
    // With samples of 3 bytes, 10 waiting bytes give 9 to convert and leave 1 for the next block.
    const int sample_bytes = sample_size(sample_index_of(*format));
    const int whole = int(partial_sample_.size()) - int(partial_sample_.size()) % sample_bytes;
    append(*format, partial_sample_.data(), whole);
    partial_sample_.erase(partial_sample_.begin(), partial_sample_.begin() + whole);
    encode_whole_frames();
    failed_ = output_.failed();
    return failed_ ? -1 : 0;
}

int family_writer::close() {
    if (encoder_ && !failed_)
        end_stream();
    // The encoder goes while the output is still open, and the position is read before the file
    // closes.
    encoder_.reset();
    // A file that no audio reached is no file of its format, and none is left.
    const bool empty = output_.has_file() && output_.position() == 0;
    const bool had_file = output_.has_file() && !empty;
    output_.close_file();
    // The handle shares reading only, so deleting the file, like writing its tag, has to wait
    // until it is closed.
    if (empty)
        DeleteFileW(path_.c_str());
    pending_.clear();
    pending_start_ = 0;
    const bool encoded = !failed_ && !output_.failed();
    const bool tagged = !had_file || !source_tag_ || copy_standard_fields(*source_tag_, path_);
    source_tag_ = nullptr;
    return encoded && tagged ? 0 : -1;
}

bool family_writer::accepts(const audio_format& format) {
    return sample_index_of(format) != sample_none && format.channels > 0 && format.samplerate > 0;
}

void family_writer::append(const audio_format& format, const void* data, int bytes) {
    const int index = sample_index_of(format);
    if (identity_.takes_16_bit) {
        std::vector<int16_t> samples;
        dsp::append_as_16(index, data, bytes, samples);
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        return;
    }
    const std::size_t count = std::size_t(bytes) / sample_size(index), end = pending_.size();
    pending_.resize(end + count);
    dsp::read_audio_chunk(index, data, &pending_[end], bytes);
    // Integer samples are scaled by their type's highest value and floats by 1.0, so full scale
    // becomes 32767 either way. Floats above 1.0 are not clipped here.
    const double full_scale = index == sample_float ? 1.0 : range_of(index).highest;
    dsp::scale32(&pending_[end], 32767.0 / full_scale, unsigned(count));
}

void family_writer::encode_whole_frames() {
    const std::size_t frame = std::size_t(encoder_->frame_length()) * format_.channels;
    while (pending_.size() - pending_start_ >= frame && !output_.failed()) {
        encoder_->encode(&pending_[pending_start_], encoder_->frame_length(), output_);
        pending_start_ += frame;
    }
    // Erasing after each frame would move the remainder every time, so a start offset advances
    // instead and the used part goes once it exceeds half. With stereo frames of 1152 and 5000
    // values waiting, two frames use 4608; that is over 2500, so 392 values move to the front.
    if (pending_start_ > pending_.size() / 2) {
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pending_start_));
        pending_start_ = 0;
    }
}

void family_writer::end_stream() {
    const std::size_t frame = std::size_t(encoder_->frame_length()) * format_.channels;
    const std::size_t rest = pending_.size() - pending_start_;
    if (rest > 0) {
        std::vector<float> last(pending_.begin() + std::ptrdiff_t(pending_start_), pending_.end());
        // Fills up with zeros, which are silence. Of 392 stereo values, 196 frames are reported as
        // audio, so the encoder can tell them from the padding.
        last.resize(frame);
        encoder_->encode(last.data(), int(rest / format_.channels), output_);
    }
    encoder_->finish(output_);
}
