/*
 * Connects the lyrics window to the player: menu entries open or toggle it, started tracks are
 * queued for it, and a play report can open it when auto-show is on. The registrar objects at the
 * end announce the components as the library is loaded. on_init loads the settings, notes the UI
 * thread and makes a message-only window; a play report from another thread is copied and posted
 * to that window, so that the lyrics window is opened on the UI thread.
 */
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "contracts/player_listener.h"
#include "plugins/utility/vumo_lyrics/lyrics_page.h"
#include "plugins/utility/vumo_lyrics/lyrics_settings.h"
#include "plugins/utility/vumo_lyrics/lyrics_window.h"
#include "plugins/utility/vumo_lyrics/messages.h"

#include <memory>

namespace {

DWORD ui_thread = 0;
HWND messenger = nullptr;

// Opens the window for a played track when auto-show is on and none is open.
void auto_show(const list_info& track) {
    // An open window is left alone, since its own timer already follows the tracks that
    // track_follower queues.
    if (!current_lyrics_settings().auto_show || lyrics_window::open_one())
        return;
    lyrics_window::show_lyrics(&track);
}

LRESULT CALLBACK messenger_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_auto_show) {
        // Takes over the copy that on_play allocated, so it is freed whether or not auto_show
        // opens a window.
        const std::unique_ptr<list_info> track(reinterpret_cast<list_info*>(lparam));
        auto_show(*track);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class toggle_menu : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Lyrics Menu"; }
    menu_position get_menu_position() override { return menu_position::view; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override { *caption = index == 0 ? L"가사창 보기" : nullptr; }
    void execute(int index, const std::vector<list_info*>&) override {
        if (index == 0)
            lyrics_window::toggle();
    }
    bool is_checked(int index) override { return index == 0 && lyrics_window::open_one(); }
};

class entry_menu : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Lyrics Menu2"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override { *caption = index == 0 ? L"가사창 보기" : nullptr; }
    void execute(int index, const std::vector<list_info*>& selection) override {
        // Of several selected entries the first alone is shown; an empty selection does nothing.
        if (index == 0 && !selection.empty() && selection.front())
            lyrics_window::show_lyrics(selection.front());
    }
};

class track_follower : public static_component<play_callback> {
public:
    play_manager* get_player() override { return core::get_player(true); }
    void on_track_start(const playback_thread*, const list_info& track, bool) override {
        // This may run on the playback thread, so it touches no window and leaves the display to
        // the timer.
        lyrics_window::queue_track(track);
    }
};

class play_opener : public static_component<player_listener> {
public:
    int get_player_id() override { return main_player_id; }
    void on_play(const list_info& track) override {
        // On the UI thread the track is shown at once. Elsewhere a copy travels with the message,
        // because the message is handled after this call has returned and the reference may no
        // longer hold. With no message window, as before on_init or after on_quit, such a report
        // is dropped.
        if (GetCurrentThreadId() == ui_thread)
            auto_show(track);
        else if (messenger)
            PostMessageW(messenger, msg_auto_show, 0, reinterpret_cast<LPARAM>(new list_info(track)));
    }
};

class lyrics_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override {
        current_lyrics_settings() = lyrics_settings::load();
        ui_thread = GetCurrentThreadId();
        const WNDCLASSW form{
            .lpfnWndProc = messenger_proc, .hInstance = this_library(), .lpszClassName = L"VuMo Lyrics Messenger"};
        RegisterClassW(&form);
        messenger =
            CreateWindowExW(0, form.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, this_library(), nullptr);
    }
    void on_quit() override {
        // The window goes before its class, since a class that still has a window cannot be
        // unregistered.
        if (messenger)
            DestroyWindow(messenger);
        messenger = nullptr;
        UnregisterClassW(L"VuMo Lyrics Messenger", this_library());
    }
};

static_component_registrar<toggle_menu> toggle_record;
static_component_registrar<entry_menu> entry_record;
static_component_registrar<track_follower> follower_record;
static_component_registrar<play_opener> opener_record;
static_component_registrar<lyrics_lifecycle> lifecycle_record;
static_component_registrar<lyrics_page> page_record;
component_info_registrar info(L"Lyrics", L"1.1", L"VuMo Lyrics");

} // namespace
