// The end of a graph: keeps the 16-bit PCM that arrives until its owner takes it. It never makes the graph wait.
#pragma once

#include "shared/directshow/input_pin.h"

class CDumpWriter final : public filter_base {
public:
    CDumpWriter();

    // Replaces `samples` with all that has arrived since the last call, and answers their format.
    audio_format take(std::vector<int16_t>& samples);

private:
    class dump_pin final : public input_pin {
    public:
        explicit dump_pin(CDumpWriter& owner) : input_pin(owner, L"In"), owner_(owner) {}

        STDMETHODIMP Receive(IMediaSample* sample) override;

    private:
        bool accepts(const AM_MEDIA_TYPE& type) override;
        void on_connected(const AM_MEDIA_TYPE& type) override;

        CDumpWriter& owner_;
    };

    dump_pin pin_{*this};
    critsec samples_lock_;
    audio_format recorded_format_;
    std::vector<int16_t> samples_;
};
