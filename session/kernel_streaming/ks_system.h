// The few calls that the kernel-streaming source makes of the system: list the audio filters of a category, open
// one, ask a filter about its pins, create a pin, set its state, and submit packets for reading or writing. The source
// and its filter and pin classes reach the system through nothing else, so that a machine without such filters can
// stand in for it. The calls may come from any thread; each handle is used by one thread at a time.
#pragma once

#include <windows.h>

#include <mmreg.h>
#include <winioctl.h>

#include <ks.h>
#include <ksmedia.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

inline constexpr int ks_packet_bytes = 400;

// A stream header with the overlapped structure that signals its completion and the buffer that it points to. It
// must neither move nor be freed while the system holds it.
struct ks_packet {
    KSSTREAM_HEADER header{};
    OVERLAPPED overlapped{};
    std::array<std::byte, ks_packet_bytes> buffer{};

    ks_packet() = default;
    ks_packet(const ks_packet&) = delete;
    ks_packet& operator=(const ks_packet&) = delete;

    HANDLE event() const { return overlapped.hEvent; }
};

enum class ks_category { capture, render };

class ks_system {
public:
    virtual ~ks_system() = default;

    // The device paths of the audio filters of the category, in the system's order.
    virtual std::vector<std::wstring> filters(ks_category category) = 0;
    // Null when the filter cannot be opened.
    virtual HANDLE open_filter(const std::wstring& path) = 0;
    // The value of a property of the pin set (KSPROPSETID_Pin) for one pin of an open filter; empty when refused.
    virtual std::vector<std::byte> pin_property(HANDLE filter, ULONG pin, ULONG property) = 0;
    // A new pin from a connection request (KSPIN_CONNECT followed by the data format); null when refused.
    virtual HANDLE create_pin(HANDLE filter, std::span<const std::byte> connection) = 0;
    virtual bool set_state(HANDLE pin, KSSTATE state) = 0;
    // Submit the packet; its event is signalled when the system is done with it. False when it was refused, in
    // which case the system does not hold it.
    virtual bool read_packet(HANDLE pin, ks_packet& packet) = 0;
    virtual bool write_packet(HANDLE pin, ks_packet& packet) = 0;
    // Closes a filter or a pin. A pin gives back every packet that it holds before this returns.
    virtual void close(HANDLE object) = 0;
};

// The system in use: the machine's own unless another has been put in its place.
ks_system& ks_platform();
// Puts a stand-in in the system's place, or with null the machine's own back. Only while no source is open.
void use_ks_platform(ks_system* stand_in);
