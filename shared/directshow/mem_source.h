// A source filter that its owner feeds with PCM from one thread; a streaming thread of its own delivers the samples.
// No wait is endless: when the graph takes nothing for `patience`, the call fails with VFW_E_TIMEOUT.
#pragma once

#include "shared/directshow/output_pin.h"
#include "shared/directshow/sample_ring.h"

class CMemSource final : public filter_base {
public:
    static constexpr std::chrono::milliseconds patience{5000};

    explicit CMemSource(const wchar_t* pin_name = L"CMemSourceStream");

    // Both are refused while the pin is connected.
    HRESULT set_format(const WAVEFORMATEX* format);
    HRESULT set_buffer_frames(int frames);

    // Takes any number of whole frames, waiting while two samples are on their way. Once a filter has refused a
    // sample, these fail until the graph is stopped.
    HRESULT push(const void* data, int bytes);
    HRESULT end_of_stream();
    // Waits until the next filter has taken all that was pushed.
    bool wait_until_delivered(std::chrono::milliseconds limit);

private:
    class CMemSourceStream final : public output_pin {
    public:
        CMemSourceStream(CMemSource& owner, const wchar_t* name) : output_pin(owner, name) {}

        int buffer_bytes() override { return format.nBlockAlign * buffer_frames; }

        WAVEFORMATEX format{};
        int buffer_frames = 256;

    private:
        bool accepts(const AM_MEDIA_TYPE& type) override;
        std::vector<media_type> offered_types() override { return {media_type(format)}; }
    };

    ~CMemSource() override { Stop(); }

    HRESULT on_start() override;
    void on_stop() override;
    std::shared_ptr<sample_ring> current_ring();
    REFERENCE_TIME time_reached() const;

    CMemSourceStream stream_;
    // Each run has a ring of its own, which the streaming thread shares.
    std::shared_ptr<sample_ring> ring_ = std::make_shared<sample_ring>();
    unique_handle thread_;
    int64_t frames_pushed_ = 0;
};
