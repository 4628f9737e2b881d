/*
 * Wraps one Windows mixer handle and the waveIn queries, and decides which implementation callers
 * get. An object has at most one mixer open: `open` closes the former one, and the destructor
 * closes the last. `make_mixer_device` asks the replaceable source first and falls back to the
 * system's mixer.
 */
#include "session/capture/mixer_device.h"

#include <mutex>

namespace {

class system_mixer final : public mixer_device {
public:
    ~system_mixer() override { close(); }

    std::vector<std::wstring> capture_device_names() override {
        std::vector<std::wstring> names;
        const UINT count = waveInGetNumDevs();
        for (UINT device = 0; device < count; ++device) {
            WAVEINCAPSW caps{};
            // A device that cannot be queried still gets an entry, an empty one, so that the
            // position in the list stays the device number.
            if (waveInGetDevCapsW(device, &caps, sizeof caps) != MMSYSERR_NOERROR)
                caps.szPname[0] = 0;
            caps.szPname[MAXPNAMELEN - 1] = 0;
            names.emplace_back(caps.szPname);
        }
        return names;
    }

    std::optional<unsigned> mixer_of_capture_device(unsigned device) override {
        UINT id = 0;
        // The flag makes `mixerGetID` read the first argument as a waveIn device number, hence the
        // cast from a plain number to a handle.
        if (mixerGetID(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(device)), &id, MIXER_OBJECTF_WAVEIN) !=
            MMSYSERR_NOERROR)
            return std::nullopt;
        return id;
    }

    unsigned mixer_count() override { return mixerGetNumDevs(); }

    bool open(unsigned mixer) override {
        close();
        return mixerOpen(&mixer_, mixer, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR;
    }

    void close() override {
        if (mixer_)
            mixerClose(mixer_);
        mixer_ = nullptr;
    }

    MMRESULT get_caps(MIXERCAPSW& caps) override {
        // `mixerGetDevCapsW` takes a handle or a device number. Without the test a null handle
        // would be read as number 0 and describe the first mixer.
        return mixer_ ? mixerGetDevCapsW(reinterpret_cast<UINT_PTR>(mixer_), &caps, sizeof caps) : MMSYSERR_INVALHANDLE;
    }
    MMRESULT get_line_info(MIXERLINEW& line, DWORD flags) override {
        // The flag for the handle is added here, so callers pass only the flags of their query.
        return mixerGetLineInfoW(object(), &line, flags | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT get_line_controls(MIXERLINECONTROLSW& controls, DWORD flags) override {
        return mixerGetLineControlsW(object(), &controls, flags | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT get_control_details(MIXERCONTROLDETAILS& details, DWORD flags) override {
        return mixerGetControlDetailsW(object(), &details, flags | MIXER_OBJECTF_HMIXER);
    }
    MMRESULT set_control_details(MIXERCONTROLDETAILS& details, DWORD flags) override {
        return mixerSetControlDetails(object(), &details, flags | MIXER_OBJECTF_HMIXER);
    }

private:
    HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

    HMIXER mixer_ = nullptr;
};

std::mutex source_lock;
mixer_device_source& source() {
    static mixer_device_source chosen;
    return chosen;
}

} // namespace

std::unique_ptr<mixer_device> system_mixer_device() {
    return std::make_unique<system_mixer>();
}

void use_mixer_devices(mixer_device_source replacement) {
    std::lock_guard hold(source_lock);
    source() = std::move(replacement);
}

std::unique_ptr<mixer_device> make_mixer_device() {
    std::lock_guard hold(source_lock);
    // The source runs while the lock is held and must not call `make_mixer_device` or
    // `use_mixer_devices` itself, since `std::mutex` cannot be locked twice by one thread.
    return source() ? source()() : system_mixer_device();
}
