#include "plugins/output/directsound/audio_warm_up.h"

#include "common/core/core.h"
#include "common/core/critsec.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "contracts/playback_settings.h"

#include <mmdeviceapi.h>

namespace {

struct audio_warm_up {
    critsec lock;
    unique_handle thread;
    HMODULE library = nullptr;
};

// Never destroyed: the thread may outlive the library's static destructors.
audio_warm_up& warm_up() {
    static audio_warm_up& state = *new audio_warm_up;
    return state;
}

bool directsound_plays() {
    const auto settings = first_component<playback_settings>();
    return !settings || equal_ignoring_case(settings->get_output(), L"DirectSound");
}

// Asking for the default endpoint loads the driver, connects it and lists the devices, and starts no stream. No audio
// client is made: one made and let go here, beside the windows being made, was seen to crash starts under Wine, for a
// cause not found. The thread holds the library, so that it may still run while the library is let go.
DWORD WINAPI start_audio_stack(void*) {
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        com_ptr<IMMDeviceEnumerator> devices;
        com_ptr<IMMDevice> endpoint;
        if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(devices.put()))))
            devices->GetDefaultAudioEndpoint(eRender, eMultimedia, endpoint.put());
    }
    if (SUCCEEDED(initialised))
        CoUninitialize();
    FreeLibraryAndExitThread(warm_up().library, 0);
}

} // namespace

void wait_for_audio_warm_up() {
    audio_warm_up& state = warm_up();
    auto_sync guard(state.lock);
    if (state.thread)
        WaitForSingleObject(state.thread.get(), INFINITE);
}

// The playback's settings, which name the output, may not be read yet; WaveOut's devices sit on the same stack. It is
// started once in the process's life.
void audio_warm_up_lifecycle::on_init() {
    audio_warm_up& state = warm_up();
    auto_sync guard(state.lock);
    if (state.thread || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                            reinterpret_cast<const wchar_t*>(&start_audio_stack), &state.library))
        return;
    state.thread.reset(CreateThread(nullptr, 0, start_audio_stack, nullptr, 0, nullptr));
    if (!state.thread)
        FreeLibrary(state.library);
}

// Another output opens its device without waiting for the thread: the start waits for it then, so that no device is
// opened on a half-started stack.
void audio_warm_up_lifecycle::on_start() {
    if (!directsound_plays())
        wait_for_audio_warm_up();
}

void audio_warm_up_lifecycle::on_quit() {
    wait_for_audio_warm_up();
}
