// What the tests of the effects share.
#pragma once

#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/audio_format.h"
#include "contracts/menu_group.h"
#include "tests/kit/audio.h"

// Runs one block through a `dsp_filter` or the `multichannel` processor. `format` becomes that of the result.
template <class Effect>
std::string process_block(Effect& effect, std::string block, audio_format& format) {
    const audio_format in = format;
    int bytes = -1;
    const void* result = effect.process(block.data(), int(block.size()), &bytes, &in, &format);
    return result ? std::string(static_cast<const char*>(result), bytes) : std::string();
}

// The same for a sound, which goes in as integers of that width.
template <class Effect>
kit::sound process_sound(Effect& effect, const kit::sound& sound, int bits = 16) {
    audio_format format(sound.channels, sound.rate, bits);
    const std::string result = process_block(effect, kit::to_pcm(sound, bits), format);
    return kit::from_pcm(result, format.bits, format.samplerate, format.channels);
}

// Tell every `play_callback` what a session on the calling thread would.
void report_track_start(bool gapless);
void report_seek();

// A menu item of any group, found by its whole caption.
struct menu_entry {
    explicit menu_entry(std::wstring_view caption);

    void run() const { group->execute(index, {}); }
    bool is_checked() const { return group->is_checked(index); }
    bool has_radio_mark() const { return group->is_radio_checked(index); }

    menu_group* group = nullptr;
    int index = 0;
};

// An effect's page in a window of its own.
class shown_page {
public:
    explicit shown_page(const wchar_t* effect_name);
    ~shown_page() { DestroyWindow(container_.hwnd); }

    form* operator->() const { return dynamic_cast<form*>(&page); }
    void click(int id) const;
    void screenshot(const wchar_t* name) const;

    config_page& page;

private:
    config_container container_;
};

// For the user's side of `kit::meanwhile`: waits for a message box, presses one of its buttons and returns its text.
std::wstring answer_message_box(int button = IDOK);
