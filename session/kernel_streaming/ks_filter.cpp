#include "session/kernel_streaming/ks_filter.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr GUID standard_interfaces{STATIC_KSINTERFACESETID_Standard};
constexpr GUID standard_mediums{STATIC_KSMEDIUMSETID_Standard};
constexpr GUID audio_type{STATIC_KSDATAFORMAT_TYPE_AUDIO};
constexpr GUID pcm_subtype{STATIC_KSDATAFORMAT_SUBTYPE_PCM};
constexpr GUID wave_specifier{STATIC_KSDATAFORMAT_SPECIFIER_WAVEFORMATEX};

std::optional<ULONG> ulong_value(const std::vector<std::byte>& bytes) {
    ULONG value = 0;
    if (bytes.size() < sizeof value)
        return std::nullopt;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

bool streams(KSPIN_COMMUNICATION communication) {
    return communication == KSPIN_COMMUNICATION_SINK || communication == KSPIN_COMMUNICATION_BOTH;
}

} // namespace

ks_pin::~ks_pin() {
    set_state(KSSTATE_STOP);
    system_.close(handle_);
}

bool ks_pin::set_state(KSSTATE state) {
    while (state_ != state) {
        const auto next = static_cast<KSSTATE>(state_ < state ? state_ + 1 : state_ - 1);
        if (!system_.set_state(handle_, next))
            return false;
        state_ = next;
    }
    return true;
}

std::unique_ptr<ks_filter> ks_filter::open_at(ks_system& system, ks_category category, int position) {
    const auto paths = system.filters(category);
    if (position < 0 || position >= int(paths.size()))
        return nullptr;
    HANDLE handle = system.open_filter(paths[position]);
    if (!handle)
        return nullptr;
    std::unique_ptr<ks_filter> filter(new ks_filter(system, handle));
    filter->describe_pins();
    return filter;
}

ks_filter::~ks_filter() {
    system_.close(handle_);
}

void ks_filter::describe_pins() {
    const auto count = ulong_value(system_.pin_property(handle_, 0, KSPROPERTY_PIN_CTYPES));
    for (ULONG pin = 0; count && pin < *count; ++pin) {
        const auto flow = ulong_value(system_.pin_property(handle_, pin, KSPROPERTY_PIN_DATAFLOW));
        const auto communication = ulong_value(system_.pin_property(handle_, pin, KSPROPERTY_PIN_COMMUNICATION));
        if (flow && communication)
            pins_.push_back(
                {pin, static_cast<KSPIN_DATAFLOW>(*flow), static_cast<KSPIN_COMMUNICATION>(*communication)});
    }
}

std::unique_ptr<ks_pin> ks_filter::create_pin(ks_category category, std::span<const std::byte> wave_format) {
    // Capture data flows out of the filter; what is rendered flows into it.
    const KSPIN_DATAFLOW wanted = category == ks_category::capture ? KSPIN_DATAFLOW_OUT : KSPIN_DATAFLOW_IN;
    for (const auto& pin : pins_) {
        if (pin.flow != wanted || !streams(pin.communication))
            continue;
        if (HANDLE handle = system_.create_pin(handle_, pin_connection(pin.id, wave_format)))
            return std::make_unique<ks_pin>(system_, handle);
    }
    return nullptr;
}

std::vector<std::byte> pin_connection(ULONG pin, std::span<const std::byte> wave_format) {
    KSPIN_CONNECT connect{};
    connect.Interface.Set = standard_interfaces;
    connect.Interface.Id = KSINTERFACE_STANDARD_STREAMING;
    connect.Medium.Set = standard_mediums;
    connect.Medium.Id = KSMEDIUM_TYPE_ANYINSTANCE;
    connect.PinId = pin;
    connect.Priority.PriorityClass = KSPRIORITY_NORMAL;
    connect.Priority.PrioritySubClass = 1;

    WAVEFORMATEX wave{};
    std::memcpy(&wave, wave_format.data(), std::min(wave_format.size(), sizeof wave));
    KSDATAFORMAT format{};
    format.FormatSize = ULONG(sizeof format + wave_format.size());
    format.SampleSize = wave.nBlockAlign;
    format.MajorFormat = audio_type;
    format.SubFormat = pcm_subtype;
    format.Specifier = wave_specifier;

    std::vector<std::byte> request(sizeof connect + format.FormatSize);
    std::memcpy(request.data(), &connect, sizeof connect);
    std::memcpy(request.data() + sizeof connect, &format, sizeof format);
    std::memcpy(request.data() + sizeof connect + sizeof format, wave_format.data(), wave_format.size());
    return request;
}

void prepare_packet(ks_packet& packet, ULONG used) {
    HANDLE event = packet.overlapped.hEvent;
    packet.overlapped = OVERLAPPED{};
    packet.overlapped.hEvent = event;
    packet.header = KSSTREAM_HEADER{};
    packet.header.Size = sizeof(KSSTREAM_HEADER);
    packet.header.PresentationTime.Numerator = 1;
    packet.header.PresentationTime.Denominator = 1;
    packet.header.FrameExtent = ks_packet_bytes;
    packet.header.DataUsed = used;
    packet.header.Data = packet.buffer.data();
}
