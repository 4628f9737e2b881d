// Capture through kernel streaming. No machine here has such filters, so a stand-in system serves a known voice at
// 48000 Hz from its capture pins and keeps what reaches its render pins; the machine's own system is asked once.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "session/capture/capture_listener.h"
#include "session/kernel_streaming/kernel_streaming_capture.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/voice_effect_chain.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace {

using namespace std::chrono_literals;

// The STATIC_ macros expand to initialiser lists, which makes these constants comparable with ==
// in create_pin.
constexpr GUID audio_type{STATIC_KSDATAFORMAT_TYPE_AUDIO};
constexpr GUID pcm_subtype{STATIC_KSDATAFORMAT_SUBTYPE_PCM};
constexpr GUID wave_specifier{STATIC_KSDATAFORMAT_SPECIFIER_WAVEFORMATEX};

// The direction is seen from the filter: data flows out of a capture pin and into a render pin. By
// default a pin accepts both wave formats and runs, so a test takes away just the ability it is
// about.
struct fake_pin_type {
    KSPIN_DATAFLOW flow;
    KSPIN_COMMUNICATION communication = KSPIN_COMMUNICATION_SINK;
    // The wave format tags that the pin accepts.
    std::set<WORD> formats = {WAVE_FORMAT_PCM, WAVE_FORMAT_EXTENSIBLE};
    bool runs = true;
};

// A pin's index in the list is its pin number. Open objects keep pointers to the filter and its
// pins, so the lists must not change while anything is open.
struct fake_filter {
    std::wstring path;
    std::vector<fake_pin_type> pins;
    bool opens = true;
};

// It flows in, just like a render pin, but cannot be connected. Standing first in the default
// filters, it catches a search that goes by direction alone.
const fake_pin_type bridge{KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_NONE};
const fake_pin_type capture_pin{KSPIN_DATAFLOW_OUT};
const fake_pin_type render_pin{KSPIN_DATAFLOW_IN};

// A sound card with filters of its own. Reads complete at once while the voice lasts and the pin runs, and wait for
// more voice otherwise; writes complete at once.
class fake_ks_system final : public ks_system {
public:
    std::vector<fake_filter> capture_filters{{L"capture0", {bridge, capture_pin}}};
    std::vector<fake_filter> render_filters{{L"render0", {bridge, render_pin}}};

    // What the microphone hears next, as 16-bit stereo at 48000 Hz.
    void speak(const kit::sound& voice) {
        // Reads may already be waiting, so new voice is handed out at once and not at the next
        // read. One second of it is 192000 bytes.
        std::lock_guard hold(lock_);
        const auto bytes = kit::to_pcm(voice);
        unheard_.insert(unheard_.end(), bytes.begin(), bytes.end());
        serve_reads();
    }
    // Voice leaves in whole packets only, so a remainder shorter than one packet never goes out
    // and must not count as unheard.
    bool all_heard() {
        std::lock_guard hold(lock_);
        return unheard_.size() < ks_packet_bytes;
    }
    kit::sound rendered() {
        std::lock_guard hold(lock_);
        return kit::from_pcm(rendered_, 16, 48000);
    }
    size_t rendered_bytes() {
        std::lock_guard hold(lock_);
        return rendered_.size();
    }
    std::vector<WORD> render_formats_tried() {
        std::lock_guard hold(lock_);
        return render_formats_tried_;
    }
    size_t objects_open() {
        std::lock_guard hold(lock_);
        return objects_.size();
    }
    // Filters are objects too, but without a pin, hence the null test. No value means that no
    // capture pin is open.
    std::optional<KSSTATE> capture_state() {
        std::lock_guard hold(lock_);
        for (auto& [handle, object] : objects_)
            if (object->pin && object->pin->flow == KSPIN_DATAFLOW_OUT)
                return object->state;
        return std::nullopt;
    }

    std::vector<std::wstring> filters(ks_category category) override {
        std::vector<std::wstring> paths;
        for (const auto& filter : category == ks_category::capture ? capture_filters : render_filters)
            paths.push_back(filter.path);
        return paths;
    }

    // An unknown path and a filter set not to open look the same to the caller: no handle, and
    // nothing added to the open objects.
    HANDLE open_filter(const std::wstring& path) override {
        std::lock_guard hold(lock_);
        const fake_filter* found = find_filter(path);
        if (!found || !found->opens)
            return nullptr;
        return add_object(object{.filter = found});
    }

    std::vector<std::byte> pin_property(HANDLE handle, ULONG pin, ULONG property) override {
        std::lock_guard hold(lock_);
        const fake_filter& filter = *objects_.at(handle)->filter;
        ULONG value = 0;
        // The count belongs to the filter, so it is answered before the pin number is checked. An
        // empty answer stands for a pin or a property that is not known here.
        if (property == KSPROPERTY_PIN_CTYPES)
            value = ULONG(filter.pins.size());
        else if (pin >= filter.pins.size())
            return {};
        else if (property == KSPROPERTY_PIN_DATAFLOW)
            value = filter.pins[pin].flow;
        else if (property == KSPROPERTY_PIN_COMMUNICATION)
            value = filter.pins[pin].communication;
        else
            return {};
        std::vector<std::byte> bytes(sizeof value);
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    }

    HANDLE create_pin(HANDLE handle, std::span<const std::byte> connection) override {
        std::lock_guard hold(lock_);
        const fake_filter& filter = *objects_.at(handle)->filter;
        // The connection holds three structures back to back: KSPIN_CONNECT, KSDATAFORMAT and the
        // wave format. They are copied out because a span of bytes promises no alignment.
        KSPIN_CONNECT connect;
        KSDATAFORMAT format;
        WAVEFORMATEXTENSIBLE wave{};
        EXPECT_GE(connection.size(), sizeof connect + sizeof format + sizeof(WAVEFORMATEX));
        std::memcpy(&connect, connection.data(), sizeof connect);
        std::memcpy(&format, connection.data() + sizeof connect, sizeof format);
        const size_t wave_size = connection.size() - sizeof connect - sizeof format;
        // The wave format may be the short one of 18 bytes; what it does not fill stays zero. The
        // minimum keeps a longer one from running past the structure.
        std::memcpy(&wave, connection.data() + sizeof connect + sizeof format, std::min(wave_size, sizeof wave));
        // The size covers the data format and the wave format behind it: 64 + 40 = 104 bytes for
        // the extensible one, 64 + 18 = 82 for a plain WAVEFORMATEX.
        EXPECT_EQ(format.FormatSize, sizeof format + wave_size);
        EXPECT_EQ(format.MajorFormat, audio_type);
        EXPECT_EQ(format.SubFormat, pcm_subtype);
        EXPECT_EQ(format.Specifier, wave_specifier);
        EXPECT_EQ(wave.Format.nChannels, 2);
        EXPECT_EQ(wave.Format.nSamplesPerSec, 48000u);
        EXPECT_EQ(wave.Format.wBitsPerSample, 16);
        // Two channels of 16 bits make 4 bytes a frame, and 48000 frames of 4 bytes make the
        // 192000 bytes a second below.
        EXPECT_EQ(wave.Format.nBlockAlign, 4);
        EXPECT_EQ(wave.Format.nAvgBytesPerSec, 192000u);
        if (wave.Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
            EXPECT_EQ(wave_size, sizeof(WAVEFORMATEXTENSIBLE));
            // The extra size counts only what follows WAVEFORMATEX: 40 - 18 = 22.
            EXPECT_EQ(wave.Format.cbSize, 22);
            EXPECT_EQ(wave.Samples.wValidBitsPerSample, 16);
            EXPECT_EQ(wave.dwChannelMask, DWORD(SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT));
            EXPECT_EQ(wave.SubFormat, pcm_subtype);
        } else {
            EXPECT_EQ(wave.Format.wFormatTag, WAVE_FORMAT_PCM);
        }
        if (connect.PinId >= filter.pins.size())
            return nullptr;
        // Attempts are noted before the pin may refuse them, so a test sees the rejected formats
        // too, in order. An attempt on a bridge pin would show up here as well, as it also flows
        // in.
        const fake_pin_type& type = filter.pins[connect.PinId];
        if (type.flow == KSPIN_DATAFLOW_IN)
            render_formats_tried_.push_back(wave.Format.wFormatTag);
        if (type.communication == KSPIN_COMMUNICATION_NONE || !type.formats.contains(wave.Format.wFormatTag))
            return nullptr;
        return add_object(object{.filter = &filter, .pin = &type});
    }

    bool set_state(HANDLE handle, KSSTATE state) override {
        std::lock_guard hold(lock_);
        // KSSTATE counts STOP 0, ACQUIRE 1, PAUSE 2, RUN 3, so a change is one step when the
        // numbers differ by 1. Going straight from STOP to RUN differs by 3 and fails the test,
        // and so does setting the same state twice.
        object& pin = *objects_.at(handle);
        // Drivers take one step at a time.
        EXPECT_EQ(std::abs(int(state) - int(pin.state)), 1);
        // A refusal leaves the pin in its former state and still open; the caller has to close it.
        if (state == KSSTATE_RUN && !pin.pin->runs)
            return false;
        pin.state = state;
        // Only STOP gives waiting reads back. PAUSE keeps them queued, and a later RUN fills them
        // through serve_reads.
        if (state == KSSTATE_STOP)
            cancel_reads(pin);
        serve_reads();
        return true;
    }

    bool read_packet(HANDLE handle, ks_packet& packet) override {
        std::lock_guard hold(lock_);
        object& pin = *objects_.at(handle);
        EXPECT_EQ(pin.pin->flow, KSPIN_DATAFLOW_OUT);
        EXPECT_EQ(packet.header.Size, sizeof(KSSTREAM_HEADER));
        EXPECT_EQ(packet.header.FrameExtent, ULONG(ks_packet_bytes));
        // serve_reads writes this field, so a packet that is used again must have it reset to zero
        // first.
        EXPECT_EQ(packet.header.DataUsed, 0u);
        if (pin.state == KSSTATE_STOP)
            return false;
        // Only the address is kept, so the packet must stay alive until its event is set.
        pin.reads.push_back(&packet);
        serve_reads();
        return true;
    }

    bool write_packet(HANDLE handle, ks_packet& packet) override {
        std::lock_guard hold(lock_);
        object& pin = *objects_.at(handle);
        EXPECT_EQ(pin.pin->flow, KSPIN_DATAFLOW_IN);
        EXPECT_EQ(pin.state, KSSTATE_RUN);
        EXPECT_EQ(packet.header.FrameExtent, ULONG(ks_packet_bytes));
        EXPECT_EQ(packet.header.DataUsed, ULONG(ks_packet_bytes));
        const auto* data = static_cast<const char*>(packet.header.Data);
        rendered_.append(data, packet.header.DataUsed);
        // Setting the event before returning means that a caller who waits for it afterwards does
        // not block.
        SetEvent(packet.event());
        return true;
    }

    void close(HANDLE handle) override {
        std::lock_guard hold(lock_);
        // Waiting reads are released before the object goes, or their owner would wait for ever. A
        // handle that is not open makes at() throw, so closing twice does not pass unnoticed.
        cancel_reads(*objects_.at(handle));
        objects_.erase(handle);
    }

private:
    // An open filter has no pin; an open pin points to its filter as well. A new pin starts in
    // STOP.
    struct object {
        const fake_filter* filter = nullptr;
        const fake_pin_type* pin = nullptr;
        KSSTATE state = KSSTATE_STOP;
        std::deque<ks_packet*> reads;
    };

    const fake_filter* find_filter(const std::wstring& path) const {
        // The capture list is searched first, so a path that stands in both lists opens the
        // capture list's entry.
        for (const auto* list : {&capture_filters, &render_filters})
            for (const auto& filter : *list)
                if (filter.path == path)
                    return &filter;
        return nullptr;
    }

    HANDLE add_object(object made) {
        auto owned = std::make_unique<object>(std::move(made));
        // The object's own address serves as its handle: never null, unique among the open
        // objects, and stable because the map holds a pointer and not the object itself.
        HANDLE handle = owned.get();
        objects_[handle] = std::move(owned);
        return handle;
    }

    // The caller must hold the lock, which is not recursive; the same goes for the other private
    // functions that touch the shared state.
    void serve_reads() {
        for (auto& [handle, pin] : objects_) {
            // With two and a half packets of voice and three waiting reads, two reads are filled;
            // the third read and the half packet wait for the next call.
            while (pin->state == KSSTATE_RUN && !pin->reads.empty() && unheard_.size() >= ks_packet_bytes) {
                ks_packet* packet = pin->reads.front();
                pin->reads.pop_front();
                std::memcpy(packet->header.Data, unheard_.data(), ks_packet_bytes);
                unheard_.erase(0, ks_packet_bytes);
                // The length is written before the event is set, as the reader may look at the
                // packet from then on.
                packet->header.DataUsed = ks_packet_bytes;
                SetEvent(packet->event());
            }
        }
    }

    // The length in a cancelled packet stays 0, which tells it from a filled one.
    static void cancel_reads(object& pin) {
        for (ks_packet* packet : pin.reads)
            SetEvent(packet->event());
        pin.reads.clear();
    }

    std::mutex lock_;
    std::map<HANDLE, std::unique_ptr<object>> objects_;
    std::string unheard_;
    std::string rendered_;
    std::vector<WORD> render_formats_tried_;
};

// What the capture listeners hear.
class hearing final : public static_component<capture_listener> {
public:
    void on_capture_audio(const audio_format* format, const void* data, int bytes) override {
        std::lock_guard hold(lock_);
        formats_.insert(format->samplerate);
        heard_.append(static_cast<const char*>(data), bytes);
    }
    void clear() {
        // The component outlives the single test, so both the sound and the rates of an earlier
        // one must go.
        std::lock_guard hold(lock_);
        heard_.clear();
        formats_.clear();
    }
    double seconds() {
        std::lock_guard hold(lock_);
        // This counts 16-bit stereo at 44100 Hz: 88200 bytes are half a second. Whether the rate
        // really was 44100 shows in rates().
        return heard_.size() / 4 / 44100.0;
    }
    kit::sound sound() {
        std::lock_guard hold(lock_);
        return kit::from_pcm(heard_);
    }
    std::set<int> rates() {
        std::lock_guard hold(lock_);
        return formats_;
    }

private:
    std::mutex lock_;
    std::string heard_;
    std::set<int> formats_;
};

static_component_registrar<hearing> hearing_record;
hearing& heard() {
    return *hearing_record.get_component();
}

// The first and the last frame at which the first channel reaches a quarter of full scale.
std::pair<double, double> loud_between(const kit::sound& sound) {
    // An optional tells a sound that is loud from frame 0 from one that is never loud. The result
    // is in seconds, and both ends are 0 when nothing is loud.
    std::optional<size_t> first;
    size_t last = 0;
    for (size_t frame = 0; frame < sound.frames(); ++frame)
        if (std::abs(sound.samples[frame * sound.channels]) >= 0.25) {
            first = first.value_or(frame);
            last = frame;
        }
    return {double(first.value_or(0)) / sound.rate, double(last) / sound.rate};
}

class kernel_streaming : public testing::Test {
protected:
    void SetUp() override {
        use_ks_platform(&card);
        heard().clear();
        status.ks_monitor = true;
        // The device is a position in the list of filters; the card has just one of each kind, so
        // only 0 finds any.
        settings.set(&session_settings::capture_device, 0);
    }
    // The card goes away with the fixture, so the pointer to it must not stay in use afterwards.
    void TearDown() override { use_ks_platform(nullptr); }

    kit::loaded_libraries libraries{kit::stage::initialised};
    fake_ks_system card;
};

TEST_F(kernel_streaming, the_voice_reaches_the_listeners_at_44100_hz_with_its_pitch_and_length) {
    // Two seconds in all, with the tone from 0.25 to 1.25. The wait below asks for 1.8 only, since
    // the last part of a packet never arrives, and by then the tone is complete.
    const auto voice = kit::silence(0.25, 48000) + kit::tone(1000, 1, 0.5, 48000) + kit::silence(0.75, 48000);
    card.speak(voice);
    kernel_streaming_capture source;
    ASSERT_TRUE(source.open());
    source.start();
    // The speaker hears the voice itself, as it came.
    ASSERT_TRUE(
        kit::wait_until([&] { return heard().seconds() >= 1.8 && kit::find(card.rendered(), voice).has_value(); }));
    // Closing before judging makes sure that nothing more is added to the sound while it is
    // measured.
    source.close();

    EXPECT_EQ(heard().rates(), std::set<int>{44100});
    const auto [begins, ends] = loud_between(heard().sound());
    // Packets that had not been filled yet count as silence, a few milliseconds at most.
    EXPECT_NEAR(begins, 0.25, 0.015);
    // Without conversion the 48000 frames would last 1.088 seconds at 44100 Hz and sound at 918.75
    // Hz, far outside both limits.
    EXPECT_NEAR(ends - begins, 1, 0.003);
    EXPECT_NEAR(kit::dominant_frequency(heard().sound().between(begins + 0.1, ends - 0.1)), 1000, 0.5);
    EXPECT_EQ(card.objects_open(), 0u);
}

TEST_F(kernel_streaming, the_listeners_and_the_speaker_hear_the_voice_through_its_effects) {
    own_config_section().write(L"record effect2", L"Gain");
    // The chain is shared by the whole program: clearing it first drops effects left from before,
    // and clearing it at the end keeps the gain out of later tests.
    voice_effects().clear();
    voice_effects().load_chain(false);
    card.speak(kit::tone(1000, 1, 0.5, 48000));
    kernel_streaming_capture source;
    ASSERT_TRUE(source.open());
    source.start();
    ASSERT_TRUE(kit::wait_until([&] { return heard().seconds() >= 0.9 && card.rendered().seconds() >= 0.9; }));
    source.close();
    voice_effects().clear();

    // The test effect halves the level.
    EXPECT_NEAR(kit::peak(heard().sound().between(0.2, 0.8)), 0.25, 0.01);
    EXPECT_NEAR(kit::peak(card.rendered().between(0.2, 0.8)), 0.25, 0.01);
}

TEST_F(kernel_streaming, a_paused_source_hears_nothing_until_it_starts_again) {
    kernel_streaming_capture source;
    ASSERT_TRUE(source.open());
    source.start();
    const auto voice = kit::tone(1000, 0.5, 0.5, 48000);
    card.speak(voice);
    ASSERT_TRUE(kit::wait_until([&] { return kit::find(card.rendered(), voice).has_value(); }));
    source.pause();
    // The pin may pause some time after the call returns, so the count of rendered bytes is taken
    // only once it has.
    ASSERT_TRUE(kit::wait_until([&] { return card.capture_state() == KSSTATE_PAUSE; }));
    const size_t before = card.rendered_bytes();
    card.speak(voice);
    kit::pump_for(200);
    // The second voice, 96000 bytes, is still waiting in the card: paused reads are not filled,
    // and nothing is written to the render pin either.
    EXPECT_FALSE(card.all_heard());
    EXPECT_EQ(card.rendered_bytes(), before);

    source.start();
    EXPECT_TRUE(kit::wait_until([&] { return card.all_heard(); }));
}

// Each case spoils one thing in a card, or in the choice of device, that works otherwise, so the
// refusal has a single cause.
struct refusal {
    const char* name;
    std::function<void(fake_ks_system&)> arrange;
};

class refused_device : public kernel_streaming, public testing::WithParamInterface<refusal> {};

TEST_P(refused_device, opens_nothing_and_the_session_says_so) {
    GetParam().arrange(card);
    sessions().prepare();
    sessions().set_capture_type(1);
    // The session opens even though its device does not; the refusal shows only in the message.
    ASSERT_TRUE(sessions().open());
    EXPECT_EQ(take_messages(), L"녹음장치를 열수 없습니다.");
    EXPECT_EQ(card.objects_open(), 0u) << "all that was opened is closed again";
    sessions().close();
}

// In the default filters pin 0 is the bridge, so pins[1] below is the pin that really carries
// sound.
INSTANTIATE_TEST_SUITE_P(
    kernel_streaming, refused_device,
    testing::Values(
        refusal{"no_filter_at_the_device_position", [](auto&) { settings.set(&session_settings::capture_device, 1); }},
        refusal{"a_capture_filter_without_a_render_filter", [](auto& card) { card.render_filters.clear(); }},
        refusal{"a_filter_that_does_not_open", [](auto& card) { card.capture_filters[0].opens = false; }},
        refusal{"a_capture_pin_refused", [](auto& card) { card.capture_filters[0].pins[1].formats.clear(); }},
        refusal{"a_filter_without_a_capture_pin", [](auto& card) { card.capture_filters[0].pins = {render_pin}; }},
        refusal{"a_render_pin_refused", [](auto& card) { card.render_filters[0].pins[1].formats.clear(); }},
        refusal{"a_render_pin_that_does_not_run", [](auto& card) { card.render_filters[0].pins[1].runs = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(kernel_streaming, one_filter_of_both_kinds_renders_through_plain_pcm_when_it_must) {
    // The card's one filter captures and renders; its render pin knows no extensible format.
    fake_pin_type plain_render = render_pin;
    plain_render.formats = {WAVE_FORMAT_PCM};
    // The render pin comes last, at index 2, behind the bridge, so it has to be found by its
    // properties and not by its place.
    card.capture_filters = {{L"card0", {capture_pin, bridge, plain_render}}};
    card.render_filters = card.capture_filters;
    kernel_streaming_capture source;
    ASSERT_TRUE(source.open());
    // Exactly two attempts: the extensible format first, then plain PCM on the same pin. A try at
    // the bridge would add an entry.
    EXPECT_EQ(card.render_formats_tried(), (std::vector<WORD>{WAVE_FORMAT_EXTENSIBLE, WAVE_FORMAT_PCM}));
    source.start();
    const auto voice = kit::tone(500, 0.5, 0.5, 48000);
    card.speak(voice);
    EXPECT_TRUE(kit::wait_until([&] { return kit::find(card.rendered(), voice).has_value(); }));
}

TEST_F(kernel_streaming, the_speaker_hears_the_voice_only_while_it_is_on_in_the_mixing_method) {
    sessions().prepare();
    sessions().set_capture_type(1);
    ASSERT_TRUE(sessions().open());
    EXPECT_EQ(take_messages(), L"");
    // Type 1 is the kernel streaming source. With the voice off, monitoring still runs, so silence
    // must be rendered in place of the voice.
    sessions().set_voice(false);
    sessions().set_capture_method(0);
    sessions().set_monitor_mode(1);

    const auto unheard = kit::tone(700, 0.5, 0.5, 48000);
    card.speak(unheard);
    // The render pin keeps playing.
    ASSERT_TRUE(kit::wait_until([&] { return card.rendered_bytes() >= kit::to_pcm(unheard).size(); }));
    EXPECT_EQ(kit::peak(card.rendered()), 0);

    sessions().set_voice(true);
    const auto voice = kit::tone(900, 0.5, 0.5, 48000);
    card.speak(voice);
    EXPECT_TRUE(kit::wait_until([&] { return kit::find(card.rendered(), voice).has_value(); }));
    sessions().close();
}

TEST_F(kernel_streaming, a_recording_takes_the_voice_from_the_capture_pin) {
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"녹음"); });
    sessions().prepare();
    sessions().set_capture_type(1);
    ASSERT_TRUE(sessions().open());
    EXPECT_EQ(take_messages(), L"");
    sessions().set_capture_method(0);
    sessions().set_voice(true);
    ASSERT_TRUE(sessions().start());
    // The microphone speaks in real time, a tenth of a second at a time.
    const auto began = std::chrono::steady_clock::now();
    // A tenth of a second holds exactly 100 periods of 1000 Hz, so the pieces join without a
    // click.
    const auto piece = kit::tone(1000, 0.1, 0.5, 48000);
    for (int spoken = 0; spoken < 30; ++spoken) {
        // Each piece is timed from the common start, so delays do not add up; the 30 pieces make
        // three seconds.
        ASSERT_TRUE(kit::wait_until([&] { return std::chrono::steady_clock::now() - began >= spoken * 100ms; }));
        card.speak(piece);
    }
    ASSERT_TRUE(kit::wait_until([&] { return card.all_heard(); }));
    // The name is asked for while the recording still runs, before stop ends it.
    const std::wstring file = current_file();
    sessions().stop();
    sessions().close();

    // The middle leaves out the beginning and the end of the recording, where the level may not be
    // steady.
    const auto middle = kit::ffmpeg::decode(file).between(1, 2.5);
    EXPECT_NEAR(kit::dominant_frequency(middle), 1000, 2);
    // A sine of level 0.5 has an RMS of 0.354; one decibel either way allows about 0.315 to 0.397.
    EXPECT_NEAR(kit::decibels(kit::rms(middle) / (0.5 / std::sqrt(2.0))), 0, 1);
}

TEST_F(kernel_streaming, the_capture_type_switch_replaces_the_source) {
    sessions().prepare();
    sessions().set_capture_type(0);
    ASSERT_TRUE(sessions().open());
    // What the other capture type reports about this machine does not matter here; taking it now
    // keeps it out of the check after the switch.
    take_messages();
    EXPECT_EQ(card.objects_open(), 0u);

    sessions().set_capture_type(1);
    EXPECT_TRUE(kit::wait_until([&] { return card.capture_state() == KSSTATE_RUN; }));
    EXPECT_EQ(take_messages(), L"");
    card.speak(kit::tone(1000, 0.5, 0.5, 48000));
    EXPECT_TRUE(kit::wait_until([&] { return card.all_heard() && heard().seconds() > 0.4; }));

    // The next line does not wait, so the old source must have closed its filters and pins before
    // the switch returns.
    sessions().set_capture_type(0);
    EXPECT_EQ(card.objects_open(), 0u);
    sessions().close();
}

TEST(kernel_streaming_machine, finds_no_filter_here_and_opens_nothing) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    EXPECT_THAT(ks_platform().filters(ks_category::capture), testing::IsEmpty());
    EXPECT_THAT(ks_platform().filters(ks_category::render), testing::IsEmpty());
    EXPECT_EQ(ks_platform().open_filter(L"\\\\?\\no such filter"), nullptr);
    kernel_streaming_capture source;
    EXPECT_FALSE(source.open());
    // Starting and closing must be harmless after a failed open.
    source.start();
    source.close();

    sessions().prepare();
    sessions().set_capture_type(1);
    ASSERT_TRUE(sessions().open());
    EXPECT_EQ(take_messages(), L"녹음장치를 열수 없습니다.");
    sessions().close();
}

} // namespace
