#include "plugins/output/directsound/early_device.h"

#include "common/core/core.h"
#include "common/core/critsec.h"
#include "common/core/text.h"
#include "contracts/playback_settings.h"
#include "plugins/output/directsound/directsound_settings.h"

namespace {

constexpr const wchar_t* output_name = L"DirectSound";

struct early_device {
    critsec lock;
    unique_handle maker;
    HMODULE library = nullptr;
    GUID device{};
    // Written by the maker before it ends, read only after it has.
    com_ptr<IDirectSound8> made;
};

// Never destroyed: a device let go as the process ends would wait for the sound system's threads, gone by then.
early_device& early() {
    static early_device& state = *new early_device;
    return state;
}

bool directsound_plays() {
    const auto settings = first_component<playback_settings>();
    return !settings || equal_ignoring_case(settings->get_output(), output_name);
}

// The thread holds the library, so that it may still run while the library is let go.
DWORD WINAPI make_device(void*) {
    early_device& state = early();
    com_ptr<IDirectSound8> made;
    if (SUCCEEDED(DirectSoundCreate8(state.device == GUID{} ? nullptr : &state.device, made.put(), nullptr)))
        state.made = std::move(made);
    FreeLibraryAndExitThread(state.library, 0);
}

// Waits for the maker, if it was started, and hands over what it made.
com_ptr<IDirectSound8> finish_making(early_device& state) {
    if (state.maker)
        WaitForSingleObject(state.maker.get(), INFINITE);
    return std::move(state.made);
}

} // namespace

com_ptr<IDirectSound8> take_early_device(const GUID& device) {
    early_device& state = early();
    auto_sync guard(state.lock);
    com_ptr<IDirectSound8> made = finish_making(state);
    return made && state.device == device ? std::move(made) : nullptr;
}

// The playback's settings, which name the output, may not be read yet: the device is made in any case, and let go at
// the start if another output plays. It is made once in the process's life.
void early_device_lifecycle::on_init() {
    early_device& state = early();
    auto_sync guard(state.lock);
    if (state.maker || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                           reinterpret_cast<const wchar_t*>(&make_device), &state.library))
        return;
    state.device = directsound_settings.get(&directsound_values::device);
    state.maker.reset(CreateThread(nullptr, 0, make_device, nullptr, 0, nullptr));
    if (!state.maker)
        FreeLibrary(state.library);
}

void early_device_lifecycle::on_start() {
    if (directsound_plays())
        return;
    early_device& state = early();
    auto_sync guard(state.lock);
    finish_making(state);
}

void early_device_lifecycle::on_quit() {
    early_device& state = early();
    auto_sync guard(state.lock);
    finish_making(state);
}
