// Voice effects that change 16-bit stereo blocks in ways a test can measure: a gain set on a page of its own, a swap of
// the channels, a stretch that doubles each frame, and two that do nothing under names the user is never offered.
#include "common/ui/options_page.h"
#include "contracts/module.h"
#include "contracts/sound_effect.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr int gain_box = 1001;

std::atomic<int> live_effects = 0;
std::atomic<int> gain_percent = 50;

class gain_page final : public options_page {
public:
    gain_page() : options_page(1, L"Gain", L"Sound Effect") {}

private:
    void on_create() override { set_number(gain_box, gain_percent); }
    void on_apply() override {
        if (const auto percent = number(gain_box))
            gain_percent = *percent;
    }
    void on_reset() override {
        set_number(gain_box, 50);
        on_apply();
    }
};

static_component_registrar<gain_page> gain_page_record;

std::span<std::int16_t> samples_of(void* data, int bytes) {
    return {static_cast<std::int16_t*>(data), static_cast<std::size_t>(bytes) / 2};
}

class test_effect : public sound_effect {
public:
    test_effect() { ++live_effects; }
    virtual ~test_effect() { --live_effects; }
    const GUID* get_guid() override { return &sound_effect::kind; }
    void release() override { delete this; }
    config_page* get_config_page() override { return nullptr; }
};

class gain_effect final : public test_effect {
public:
    const wchar_t* get_name() override { return L"Gain"; }
    config_page* get_config_page() override { return gain_page_record.get_component(); }
    void* process(void* data, int bytes, const audio_format*, int*) override {
        for (std::int16_t& sample : samples_of(data, bytes))
            sample = static_cast<std::int16_t>(std::clamp(sample * gain_percent / 100, -32768, 32767));
        return data;
    }
};

class swap_effect final : public test_effect {
public:
    const wchar_t* get_name() override { return L"Swap"; }
    void* process(void* data, int bytes, const audio_format*, int*) override {
        auto samples = samples_of(data, bytes);
        for (std::size_t left = 0; left + 1 < samples.size(); left += 2)
            std::swap(samples[left], samples[left + 1]);
        return data;
    }
};

// Hands on a buffer of its own, twice as long.
class stretch_effect final : public test_effect {
public:
    const wchar_t* get_name() override { return L"Stretch"; }
    void* process(void* data, int bytes, const audio_format*, int* out_bytes) override {
        const auto samples = samples_of(data, bytes);
        stretched_.clear();
        for (std::size_t frame = 0; frame + 1 < samples.size(); frame += 2)
            for (int twice = 0; twice < 2; ++twice)
                stretched_.insert(stretched_.end(), {samples[frame], samples[frame + 1]});
        *out_bytes = static_cast<int>(stretched_.size() * 2);
        return stretched_.data();
    }

private:
    std::vector<std::int16_t> stretched_;
};

template <const wchar_t* name>
class idle_effect final : public test_effect {
public:
    const wchar_t* get_name() override { return name; }
    void* process(void* data, int, const audio_format*, int*) override { return data; }
};

constexpr wchar_t speed_name[] = L"Speed";
constexpr wchar_t tempo_name[] = L"TEMPO";

// The list shows them in the reverse of this order.
factory_component_registrar<idle_effect<tempo_name>> tempo_record;
factory_component_registrar<idle_effect<speed_name>> speed_record;
factory_component_registrar<stretch_effect> stretch_record;
factory_component_registrar<swap_effect> swap_record;
factory_component_registrar<gain_effect> gain_record;

} // namespace

// How many of the effects exist, wherever they are held.
extern "C" __declspec(dllexport) int live_test_effects() {
    return live_effects;
}
