/*
 * Poses as an ASIO driver in a COM DLL and keeps a trace of what its host does in one global
 * state. COM reaches the driver through DllGetClassObject() and the factory, while a test reads
 * and sets the same state through get_state(). After create_buffers() and start(), a clock thread
 * calls the host's buffer_switch() for alternate halves and records what was written, until stop()
 * joins the thread. Methods that ask outcome_of() report an error when the state names them as
 * failing.
 */
#include "tests/plugins/output/test_asio_driver.h"

#include <algorithm>
#include <array>
#include <thread>

namespace {

test_asio_state state;

// Notes the thread even when the method succeeds, so a test can tell which threads the host called
// from.
asio_result outcome_of(const char* method) {
    state.calling_threads.insert(GetCurrentThreadId());
    return state.failing == method ? -1000 : asio_ok;
}

class test_driver final : public asio_driver {
public:
    test_driver() {
        // loads only grows, while alive falls again in Release(). overlapped stays true once two
        // drivers have existed at the same time.
        ++state.loads;
        if (++state.alive > 1)
            state.overlapped = true;
        state.window = CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    // Answers to the driver's class id, because ASIO hosts pass that id in place of an interface
    // id.
    HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
        *object = id == test_asio_driver_id ? this : nullptr;
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            outcome_of("release");
            // Windows lets a window be destroyed only by the thread that created it, so the last
            // Release() belongs on the thread that loaded the driver.
            DestroyWindow(state.window);
            delete this;
            // Counted down last, so a driver created while this one is still being torn down
            // counts as overlapping. The state is global and outlives the deleted object.
            --state.alive;
        }
        return left;
    }

    int32_t init(void*) override { return outcome_of("init") == asio_ok; }
    void get_name(char*) override {}
    int32_t get_version() override { return 1; }
    void get_error_message(char*) override {}
    asio_result start() override {
        state.priority = GetThreadPriority(GetCurrentThread());
        // Set before the thread exists, because run_clock() would end at once if it found running
        // false.
        state.running = outcome_of("start") == asio_ok;
        if (state.running)
            clock_ = std::thread([this] { run_clock(); });
        return outcome_of("start");
    }
    // As real drivers do, it waits for a callback that is under way.
    asio_result stop() override {
        // Cleared before join(), which would otherwise never return. It takes a start() that
        // succeeded, as join() throws when no thread was started.
        state.running = false;
        clock_.join();
        return outcome_of("stop");
    }
    asio_result get_channels(int32_t* inputs, int32_t* outputs) override {
        *inputs = 0;
        *outputs = state.outputs;
        return asio_ok;
    }
    asio_result get_latencies(int32_t* input, int32_t* output) override {
        *input = *output = state.half_frames;
        return asio_ok;
    }
    asio_result get_buffer_size(int32_t* least, int32_t* most, int32_t* preferred, int32_t* granularity) override {
        *least = *most = state.half_frames;
        *granularity = 0;
        *preferred = *least;
        return outcome_of("get_buffer_size");
    }
    asio_result can_sample_rate(double) override { return outcome_of("can_sample_rate"); }
    asio_result get_sample_rate(double* rate) override {
        *rate = state.rate;
        return asio_ok;
    }
    asio_result set_sample_rate(double rate) override {
        // A failing call still moves the rate, to 96000, so get_sample_rate() then reports neither
        // the old rate nor the one asked for.
        state.rate = state.failing == "set_sample_rate" ? 96000 : rate;
        return outcome_of("set_sample_rate");
    }
    asio_result get_clock_sources(void*, int32_t*) override { return asio_ok; }
    asio_result set_clock_source(int32_t) override { return asio_ok; }
    asio_result get_sample_position(void*, void*) override { return asio_ok; }
    asio_result get_channel_info(asio_channel_info* info) override {
        info->sample_type = state.sample_type;
        return asio_ok;
    }
    asio_result create_buffers(asio_buffer_info* buffers, int32_t channels, int32_t frames,
                               asio_callbacks* callbacks) override {
        if (outcome_of("create_buffers") != asio_ok)
            return -1;
        // The filling is not zero, so a half that the host leaves unwritten turns up in recorded
        // instead of passing for silence.
        const std::string dirt(frames * state.width, 'x');
        buffers_.assign(channels, {dirt, dirt});
        for (int i = 0; i < channels; ++i)
            for (int half : {0, 1})
                buffers[i].halves[half] = buffers_.at(buffers[i].channel)[half].data();
        state.callbacks = callbacks;
        state.recorded.assign(channels, {});
        return asio_ok;
    }
    asio_result dispose_buffers() override {
        buffers_.clear();
        return outcome_of("dispose_buffers");
    }
    asio_result show_control_panel() override { return asio_ok; }
    asio_result future(int32_t, void*) override { return asio_ok; }
    asio_result output_ready() override { return asio_ok; }

private:
    void run_clock() {
        // half flips before the call, so the first callback gets half 1. Sleep(1) also runs after
        // continue, which keeps a halted clock from spinning.
        for (int half = 0; state.running; Sleep(1)) {
            if (!state.clock_runs)
                continue;
            // Held over the callback and the copying, so whoever takes the lock finds the same
            // number of halves in each channel. The callback itself must not take it.
            std::lock_guard lock(state.recorded_mutex);
            state.callbacks->buffer_switch(half ^= 1, 1);
            auto sounds = [&](auto& halves) { return halves[half].find_first_not_of('\0') != std::string::npos; };
            // One sounding channel is enough to record the half for all of them, which keeps the
            // channels aligned.
            if (std::ranges::any_of(buffers_, sounds))
                for (size_t i = 0; i < buffers_.size(); ++i)
                    state.recorded[i] += buffers_[i][half];
        }
    }

    ULONG references_ = 0;
    std::vector<std::array<std::string, 2>> buffers_;
    std::thread clock_;
};

struct factory : IClassFactory {
    HRESULT WINAPI QueryInterface(REFIID, void** object) override {
        *object = this;
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown*, REFIID id, void** object) override {
        // A new driver has no references yet; a successful QueryInterface() gives it the first,
        // which the caller owns.
        return (new test_driver)->QueryInterface(id, object);
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
} class_factory;

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID, REFIID id, void** object) {
    return class_factory.QueryInterface(id, object);
}

extern "C" __declspec(dllexport) test_asio_state* get_state() {
    return &state;
}
