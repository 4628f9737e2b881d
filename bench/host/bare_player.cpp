// The least that any player does: it opens a window and streams PCM through DirectSound, until it is killed.
#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr DWORD rate = 44100;
constexpr WORD channels = 2;
constexpr WORD frame_size = channels * sizeof(int16_t);
// One second of sound, 44100 * 4 = 176400 bytes.
constexpr DWORD half_size = rate * frame_size;
// Must stay well below the second that a half lasts, or the play position could cross a whole half
// unseen.
constexpr UINT refill_ms = 100;

IDirectSoundBuffer* create_ring(HWND window) {
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr)))
        return nullptr;
    device->SetCooperativeLevel(window, DSSCL_PRIORITY);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, channels, rate, rate * frame_size, frame_size, 16, 0};
    // Global focus keeps the sound audible while another program's window is in front.
    DSBUFFERDESC description{.dwSize = sizeof description,
                             .dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2,
                             .dwBufferBytes = 2 * half_size,
                             .lpwfxFormat = &format};
    IDirectSoundBuffer* ring = nullptr;
    // On failure ring stays null, which ends main with EXIT_FAILURE.
    device->CreateSoundBuffer(&description, &ring, nullptr);
    return ring;
}

void fill_half(IDirectSoundBuffer& ring, DWORD half) {
    void* bytes;
    DWORD size;
    // With half 0 or 1 the range never wraps past the ring's end, so no second pointer is needed.
    if (FAILED(ring.Lock(half * half_size, half_size, &bytes, &size, nullptr, nullptr, 0)))
        return;
    // 50 frames high and 50 low give 441 Hz; 441 whole periods fill a half, so the halves join
    // without a jump.
    for (DWORD index = 0; index < size / sizeof(int16_t); ++index)
        static_cast<int16_t*>(bytes)[index] = index / channels % 100 < 50 ? 8000 : -8000;
    ring.Unlock(bytes, size, nullptr, 0);
}

} // namespace

int main() {
    const HWND window = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 347, 291, nullptr,
                                      nullptr, nullptr, nullptr);
    IDirectSoundBuffer* ring = create_ring(window);
    if (!ring)
        return EXIT_FAILURE;
    DWORD filled = 0;
    fill_half(*ring, filled);
    ring->Play(0, 0, DSBPLAY_LOOPING);

    SetTimer(window, 1, refill_ms, nullptr);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0; DispatchMessageW(&message)) {
        DWORD position = 0;
        ring->GetCurrentPosition(&position, nullptr);
        // Once playback enters the half last written, the other is free: position 180000 / 176400
        // = 1, so with filled 1, half 0 is rewritten.
        if (position / half_size == filled)
            fill_half(*ring, filled ^= 1);
    }
}
