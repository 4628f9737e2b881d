#include "common/services/media_keys.h"

#include "common/core/app_keys.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "contracts/main_window.h"

namespace {

constexpr unsigned poll_interval_ms = 83;
constexpr DWORD buffer_entries = 8;
constexpr DWORD pressed_bit = 0x80;
constexpr DWORD previous_track_key = 0x90; // missing from the headers of MinGW
// A tick without news from DirectInput reads nothing, which costs the system more than the rest of the tick; the
// keyboard is still read now and then, so that a device that was lost without word is acquired again.
constexpr int quiet_ticks_between_reads = 12;

struct media_key_settings {
    bool wanted = true;
};

using row = setting_row<media_key_settings>;

// The key is spelt as the settings files have it.
constexpr row rows[] = {row::at<&media_key_settings::wanted>(L"multimeia_key", true)};

constexpr std::pair<DWORD, void (media_key_handler::*)()> key_operations[] = {
    {previous_track_key, &media_key_handler::previous},
    {DIK_NEXTTRACK, &media_key_handler::next},
    {DIK_MUTE, &media_key_handler::mute},
    {DIK_PLAYPAUSE, &media_key_handler::play_pause},
    {DIK_MEDIASTOP, &media_key_handler::stop},
    {DIK_VOLUMEDOWN, &media_key_handler::volume_down},
    {DIK_VOLUMEUP, &media_key_handler::volume_up},
};

// DirectInput names its properties by small numbers dressed as pointers to GUIDs, which the checked build would trap
// on.
__attribute__((no_sanitize("alignment"))) bool set_buffer_size(IDirectInputDevice8W& keyboard, DIPROPHEADER& size) {
    return SUCCEEDED(keyboard.SetProperty(DIPROP_BUFFERSIZE, &size));
}

} // namespace

media_keys& media_keys::instance() {
    static media_keys poller;
    return poller;
}

void media_keys::enable(bool on) {
    wanted_ = on;
    if (on == is_enabled())
        return;
    if (on && open_keyboard()) {
        news_.reset(CreateEventW(nullptr, false, false, nullptr));
        if (news_ && FAILED(keyboard_->SetEventNotification(news_.get())))
            news_.reset();
        keyboard_->Acquire();
        set(poll_interval_ms);
        return;
    }
    kill();
    if (keyboard_)
        keyboard_->Unacquire();
    keyboard_.reset();
    input_.reset();
    news_.reset();
}

bool media_keys::open_keyboard() {
    auto window = first_component<main_window>();
    DIPROPDWORD buffer{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, buffer_entries};
    return window &&
           SUCCEEDED(DirectInput8Create(get_module_instance(), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                        input_.put_void(), nullptr)) &&
           SUCCEEDED(input_->CreateDevice(GUID_SysKeyboard, keyboard_.put(), nullptr)) &&
           SUCCEEDED(keyboard_->SetDataFormat(&c_dfDIKeyboard)) &&
           keyboard_->SetCooperativeLevel(window->get_hwnd(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND) !=
               DIERR_UNSUPPORTED &&
           set_buffer_size(*keyboard_.get(), buffer.diph);
}

void media_keys::on_timer() {
    if (news_ && WaitForSingleObject(news_.get(), 0) == WAIT_TIMEOUT && ++quiet_ticks_ < quiet_ticks_between_reads)
        return;
    quiet_ticks_ = 0;
    DIDEVICEOBJECTDATA changes[buffer_entries];
    DWORD count = buffer_entries;
    if (keyboard_->GetDeviceData(sizeof changes[0], changes, &count, 0) != DI_OK) {
        keyboard_->Acquire(); // once: the next tick tries again
        return;
    }
    for (DWORD index = 0; index < count; ++index)
        for (auto [key, operation] : key_operations)
            if (handler_ && changes[index].dwOfs == key && (changes[index].dwData & pressed_bit))
                (handler_->*operation)();
}

void media_keys_lifecycle::on_start() {
    started_ = true;
    media_key_settings stored;
    load_settings(app_section(), rows, stored);
    media_keys::instance().enable(stored.wanted);
}

void media_keys_lifecycle::on_quit() {
    if (std::exchange(started_, false))
        save_settings(app_section(), rows, media_key_settings{media_keys::instance().is_wanted()});
    // The handler's library is about to go.
    media_keys::instance().enable(false);
    media_keys::instance().set_handler(nullptr);
}
