/*
 * Ends a filter graph by copying incoming 16-bit samples into a buffer that the owner empties. A
 * connection, or a sample that announces a new type, sets the recorded format; `Receive` then
 * appends and `take` hands over whole frames. `samples_lock_` guards buffer and format together,
 * so that samples are never paired with another format.
 */
#include "plugins/dsp/dshow/dump_writer.h"

#include "contracts/guid.h"

#include <vfwmsgs.h>

CDumpWriter::CDumpWriter() : filter_base(make_guid("{79607F66-2489-4B77-A493-36EDF9709F8E}")) {}

audio_format CDumpWriter::take(std::vector<int16_t>& samples) {
    auto_sync locked(samples_lock_);
    // A frame may be split between two deliveries. With 7 stereo samples waiting, 7 % 2 = 1 stays
    // for the next call and 6 go out.
    const auto end_of_whole_frames = samples_.end() - samples_.size() % recorded_format_.channels;
    samples.assign(samples_.begin(), end_of_whole_frames);
    samples_.erase(samples_.begin(), end_of_whole_frames);
    return recorded_format_;
}

bool CDumpWriter::dump_pin::accepts(const AM_MEDIA_TYPE& type) {
    const std::optional<audio_format> format = pcm_format_of(type);
    return format && format->bits == 16;
}

void CDumpWriter::dump_pin::on_connected(const AM_MEDIA_TYPE& type) {
    // The type must have passed `accepts`, since the result is used unchecked.
    const audio_format format = *pcm_format_of(type);
    auto_sync locked(owner_.samples_lock_);
    if (format != owner_.recorded_format_)
        owner_.samples_.clear();
    owner_.recorded_format_ = format;
}

STDMETHODIMP CDumpWriter::dump_pin::Receive(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    if (AM_MEDIA_TYPE* announced = nullptr; sample->GetMediaType(&announced) == S_OK && announced) {
        const unique_media_type changed_type(announced);
        if (!accepts(*changed_type))
            return VFW_E_INVALIDMEDIATYPE;
        on_connected(*changed_type);
    }

    BYTE* data = nullptr;
    if (const HRESULT result = sample->GetPointer(&data); FAILED(result))
        return result;
    const auto* first = reinterpret_cast<const int16_t*>(data);
    // A negative length would turn into a huge unsigned count, hence the floor of 0. An odd last
    // byte is dropped: 4097 bytes give 2048 samples.
    const size_t count = std::max<LONG>(sample->GetActualDataLength(), 0) / sizeof(int16_t);
    auto_sync locked(owner_.samples_lock_);
    owner_.samples_.insert(owner_.samples_.end(), first, first + count);
    return S_OK;
}
