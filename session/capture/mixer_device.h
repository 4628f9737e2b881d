// The calls of the Windows mixer and of waveIn through which the mixer lines reach a sound card, one open mixer per
// object. The mixer lines build everything on these calls, so a test can stand in for a card here. Any thread; an
// object is used by one mixer_lines at a time.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class mixer_device {
public:
    virtual ~mixer_device() = default;

    // The names of the waveIn devices, in device order.
    virtual std::vector<std::wstring> capture_device_names() = 0;
    // The mixer that belongs to a waveIn device, if the system knows one.
    virtual std::optional<unsigned> mixer_of_capture_device(unsigned device) = 0;
    virtual unsigned mixer_count() = 0;

    // Opens a mixer in place of the open one.
    virtual bool open(unsigned mixer) = 0;
    virtual void close() = 0;

    // As mixerGetDevCaps, mixerGetLineInfo, mixerGetLineControls, mixerGetControlDetails and mixerSetControlDetails on
    // the open mixer, with the same flags and results.
    virtual MMRESULT get_caps(MIXERCAPSW& caps) = 0;
    virtual MMRESULT get_line_info(MIXERLINEW& line, DWORD flags) = 0;
    virtual MMRESULT get_line_controls(MIXERLINECONTROLSW& controls, DWORD flags) = 0;
    virtual MMRESULT get_control_details(MIXERCONTROLDETAILS& details, DWORD flags) = 0;
    virtual MMRESULT set_control_details(MIXERCONTROLDETAILS& details, DWORD flags) = 0;
};

// The system's own mixer and waveIn devices.
std::unique_ptr<mixer_device> system_mixer_device();

// Where every mixer_lines gets its device; the system's unless replaced (tests put a sound card of their own here).
using mixer_device_source = std::function<std::unique_ptr<mixer_device>()>;
void use_mixer_devices(mixer_device_source source);
std::unique_ptr<mixer_device> make_mixer_device();
