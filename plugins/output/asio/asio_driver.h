// The binary interface of an ASIO driver. A driver is an in-process COM object whose class id doubles as its interface
// id. Its own methods are not COM's: in 32 bits they take `this` in a register.
#pragma once

#include <unknwn.h>

#include <cstdint>

// What the methods of a driver return; 0 is success.
using asio_result = int32_t;
inline constexpr asio_result asio_ok = 0;

#pragma pack(push, 4)

struct asio_channel_info {
    int32_t channel;
    int32_t is_input;
    // Filled in by the driver.
    int32_t is_active;
    int32_t group;
    int32_t sample_type;
    char name[32];
};

struct asio_buffer_info {
    int32_t is_input;
    int32_t channel;
    void* halves[2]; // filled in by the driver
};

struct asio_input_monitor {
    static constexpr int32_t selector = 3;

    int32_t input; // -1 for all
    int32_t output;
    int32_t gain;
    int32_t enabled;
    int32_t pan;
};

enum class asio_message : int32_t {
    is_supported = 1,
    engine_version,
    reset_request,
    buffer_size_change,
    resync_request,
    latencies_changed,
    supports_time_info,
    supports_time_code,
    machine_control,
};

// Called on the driver's thread. They carry no context, so a process can use one driver at a time.
struct asio_callbacks {
    void (*buffer_switch)(int32_t half, int32_t process_at_once);
    void (*sample_rate_changed)(double rate);
    int32_t (*message)(asio_message selector, int32_t value, void* message, double* option);
    void* (*timed_buffer_switch)(void* time, int32_t half, int32_t process_at_once);
};

#pragma pack(pop)

struct asio_driver : IUnknown {
    // Unlike the others it answers true or false.
    virtual int32_t __thiscall init(void* window) = 0;
    virtual void __thiscall get_name(char* name) = 0;
    virtual int32_t __thiscall get_version() = 0;
    virtual void __thiscall get_error_message(char* text) = 0;
    virtual asio_result __thiscall start() = 0;
    virtual asio_result __thiscall stop() = 0;
    virtual asio_result __thiscall get_channels(int32_t* inputs, int32_t* outputs) = 0;
    virtual asio_result __thiscall get_latencies(int32_t* input, int32_t* output) = 0;
    virtual asio_result __thiscall get_buffer_size(int32_t* least, int32_t* most, int32_t* preferred,
                                                   int32_t* granularity) = 0;
    virtual asio_result __thiscall can_sample_rate(double rate) = 0;
    virtual asio_result __thiscall get_sample_rate(double* rate) = 0;
    virtual asio_result __thiscall set_sample_rate(double rate) = 0;
    virtual asio_result __thiscall get_clock_sources(void* sources, int32_t* count) = 0;
    virtual asio_result __thiscall set_clock_source(int32_t source) = 0;
    virtual asio_result __thiscall get_sample_position(void* position, void* time) = 0;
    virtual asio_result __thiscall get_channel_info(asio_channel_info* info) = 0;
    // The driver keeps the pointer to the callbacks.
    virtual asio_result __thiscall create_buffers(asio_buffer_info* buffers, int32_t channels, int32_t frames,
                                                  asio_callbacks* callbacks) = 0;
    virtual asio_result __thiscall dispose_buffers() = 0;
    virtual asio_result __thiscall show_control_panel() = 0;
    virtual asio_result __thiscall future(int32_t selector, void* argument) = 0;
    virtual asio_result __thiscall output_ready() = 0;
};
