// Effects that write into the block what has happened to them, so that a test can read it as text.
#include "common/ui/options_page.h"
#include "contracts/dsp_filter_ex.h"
#include "contracts/module.h"

#include <string>
#include <utility>

namespace {

static_component_registrar<options_page> page_of_b(1, L"Filter B", L"dsp");

// Appends its letter, then the calls since the last block.
template <class Kind, char Letter>
class marking_filter : public Kind {
public:
    // Virtual because release() deletes through this class, also when the object is an
    // extended_filter.
    virtual ~marking_filter() = default;
    const GUID* get_guid() override { return &dsp_filter::kind; }
    void release() override { delete this; }
    const wchar_t* get_name() override { return name; }
    config_page* get_config_page() override { return Letter == 'B' ? page_of_b.get_component() : nullptr; }
    void reset() override { calls_ += "(reset)"; }

    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override {
        // Block "ab" through filter A after a reset becomes "abA(reset)"; the exchange empties the
        // list, so the next block gets the letter alone. The returned pointer holds until the next
        // process() or release().
        block_ = std::string(static_cast<char*>(data), bytes) + Letter + std::exchange(calls_, "");
        *out_bytes = int(block_.size());
        // One more channel per filter, so the count shows how many filters the format went
        // through: 2 becomes 4 after two.
        out->channels = in->channels + 1;
        // The byte count is already set and not 0 here, so only the null pointer tells that the
        // block was swallowed.
        return block_.starts_with("swallow") ? nullptr : block_.data();
    }

protected:
    std::string calls_;

private:
    static constexpr wchar_t name[] = {L'필', L'터', L' ', Letter, 0};
    std::string block_;
};

template <char Letter>
class extended_filter : public marking_filter<dsp_filter_ex, Letter> {
public:
    const GUID* get_guid() override { return &dsp_filter_ex::extended_kind; }
    void start_track(double duration_s) override { this->calls_ += "(start " + std::to_string(int(duration_s)) + ")"; }
    void seek(double position_s) override { this->calls_ += "(seek " + std::to_string(int(position_s)) + ")"; }
    void end_of_stream() override { this->calls_ += "(end)"; }
    // Above 2,147,483,647, so a caller that narrows it to 32 bits gets a wrong number.
    int64_t get_latency() override { return 3'000'000'000; }
};

// Static objects in one file are constructed in the order they are declared, here Y, X, C, B, A,
// which is not the order of their letters.
factory_component_registrar<extended_filter<'Y'>> y;
factory_component_registrar<extended_filter<'X'>> x;
factory_component_registrar<marking_filter<dsp_filter, 'C'>> c;
factory_component_registrar<marking_filter<dsp_filter, 'B'>> b;
factory_component_registrar<marking_filter<dsp_filter, 'A'>> a;

} // namespace
