// An audio filter of the kernel-streaming interface and the pins created on it, on top of the system's few calls
// (ks_system). A filter knows which of its pins stream data in or out; a pin walks through the states one step at a
// time, as drivers expect. Each object belongs to one thread at a time.
#pragma once

#include "session/kernel_streaming/ks_system.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class ks_pin {
public:
    ks_pin(ks_system& system, HANDLE handle) : system_(system), handle_(handle) {}
    ks_pin(const ks_pin&) = delete;
    ks_pin& operator=(const ks_pin&) = delete;
    // Stops the pin, through pause, and closes it; it gives back every packet that it holds.
    ~ks_pin();

    bool set_state(KSSTATE state);
    KSSTATE state() const { return state_; }
    // Submit a packet whose header is filled in (see `prepare_packet`).
    bool read(ks_packet& packet) { return system_.read_packet(handle_, packet); }
    bool write(ks_packet& packet) { return system_.write_packet(handle_, packet); }

private:
    ks_system& system_;
    HANDLE handle_;
    KSSTATE state_ = KSSTATE_STOP;
};

class ks_filter {
public:
    // The filter at that position of the category's list, opened; null when there is none or it does not open.
    static std::unique_ptr<ks_filter> open_at(ks_system& system, ks_category category, int position);
    ks_filter(const ks_filter&) = delete;
    ks_filter& operator=(const ks_filter&) = delete;
    ~ks_filter();

    // A pin that streams the filter's sound out (capture) or takes sound in (render), in the wave format given
    // as a WAVEFORMATEX with its extension; the first of the filter's pins that accepts it, or null.
    std::unique_ptr<ks_pin> create_pin(ks_category category, std::span<const std::byte> wave_format);

private:
    struct pin_description {
        ULONG id;
        KSPIN_DATAFLOW flow;
        KSPIN_COMMUNICATION communication;
    };

    ks_filter(ks_system& system, HANDLE handle) : system_(system), handle_(handle) {}
    void describe_pins();

    ks_system& system_;
    HANDLE handle_;
    std::vector<pin_description> pins_;
};

// The KSPIN_CONNECT request, followed by its data format, for a pin of audio in that wave format.
std::vector<std::byte> pin_connection(ULONG pin, std::span<const std::byte> wave_format);
// Sets the header up to point at the packet's buffer, with `used` bytes of data in it.
void prepare_packet(ks_packet& packet, ULONG used);
