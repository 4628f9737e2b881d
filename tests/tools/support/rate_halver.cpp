// An effect named "Rate Halver" that keeps every other frame of 16-bit audio and reports half the rate: what reaches
// an encoder after it shows whether the chain's format travels on.
#include "contracts/dsp_filter.h"
#include "contracts/module.h"

#include <cstring>
#include <vector>

namespace {

class rate_halver final : public created_component<dsp_filter> {
public:
    const wchar_t* get_name() override { return L"Rate Halver"; }
    config_page* get_config_page() override { return nullptr; }
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override {
        const int frame = in->frame_size();
        kept_.clear();
        for (int offset = 0; offset + frame <= bytes; offset += 2 * frame)
            kept_.insert(kept_.end(), static_cast<char*>(data) + offset, static_cast<char*>(data) + offset + frame);
        *out = *in;
        out->samplerate = in->samplerate / 2;
        *out_bytes = int(kept_.size());
        kept_.reserve(1);
        return kept_.data();
    }
    void reset() override {}

private:
    std::vector<char> kept_;
};

factory_component_registrar<rate_halver> halver_record;

} // namespace
