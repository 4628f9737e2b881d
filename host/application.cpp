#include "host/application.h"

#include "common/core/app_keys.h"
#include "common/core/config_var.h"
#include "common/core/core.h"
#include "common/core/file_replacement.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/stop_signal.h"
#include "common/core/user_notice.h"
#include "common/ui/dialog.h"
#include "contracts/app_lifecycle.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/playback_core.h"
#include "contracts/skin_provider.h"
#include "contracts/stream.h"

#include <algorithm>
#include <cstdlib>

namespace {

template <class Kind>
bool is_registered() {
    return core::enum_count_component(Kind::kind) > 0;
}

bool can_open_files() {
    return core::create_stream(module_file_path(nullptr).c_str(), false) != nullptr;
}

struct essential_library {
    const wchar_t* file_name;
    bool (*is_present)();
};

constexpr essential_library essential_libraries[] = {
    {L"vumo_manager_playlist.dll", is_registered<play_manager>},
    {L"vumo_playback.dll", is_registered<playback_core>},
    {L"vumo_skin.dll", is_registered<skin_provider>},
    {L"vumo_stream_file.dll", can_open_files},
    {L"vumo_ui.dll", is_registered<main_window>},
};

std::wstring missing_libraries() {
    std::wstring lines;
    for (const essential_library& library : essential_libraries)
        if (!library.is_present())
            lines.append(L"\n").append(library.file_name);
    return lines;
}

void call_hooks(void (app_lifecycle::*hook)()) {
    for (auto lifecycle : components<app_lifecycle>())
        (*lifecycle.*hook)();
}

// A dialog that handles a key may open or close others, so the walk goes over a copy of the list.
bool offer_to_dialogs(MSG& message) {
    const std::vector<dialog*>& open_dialogs = *core::get_dlglist();
    for (dialog* candidate : std::vector(open_dialogs))
        if (std::ranges::count(open_dialogs, candidate) > 0 && candidate->pretranslate_message(&message))
            return true;
    return false;
}

// After every library has stored its settings, as the playlists name theirs that could not be saved.
void name_unsaved_settings() {
    std::wstring files;
    for (const std::wstring& file : unsaved_settings_files())
        files.append(L"\n").append(file);
    if (!files.empty())
        tell_user(nullptr, L"설정을 저장하지 못했습니다\n" + files);
}

// A disk that takes longer than this for the settings file is stuck: the program ends and names the file.
constexpr std::chrono::seconds settings_write_patience{10};

application* running_application = nullptr;

// Longer than the outermost loop takes to see the end that the main window posts as it goes.
constexpr UINT held_loop_patience_ms = 200;

void bring_to_front(HWND window) {
    if (IsIconic(window) || !IsWindowVisible(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

} // namespace

void show_start_error(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), product_name, MB_OK | MB_ICONERROR);
}

application::application() {
    host_window_.emplace([this] { end_session(); }, [this] { return initialised_ && IsWindow(main_hwnd_); });
    core::set_instance(GetModuleHandleW(nullptr));
    core::load_library();
}

application::~application() {
    host_window_.reset();
    stop();
    if (main_window_watch_)
        UnhookWindowsHookEx(main_window_watch_);
    core::free_library();
}

int application::run(const open_request& first_request) {
    if (!start())
        return EXIT_FAILURE;
    carry_out(first_request, main_hwnd_);
    tell_what_the_last_session_kept(main_hwnd_);
    if (start_choices::load().auto_start && !core::get_player(true)->is_playing())
        play_active_playlist();
    run_message_loop();
    return EXIT_SUCCESS;
}

bool application::start() {
    if (std::wstring missing = missing_libraries(); !missing.empty()) {
        show_start_error(L"실행에 필요한 라이브러리를 불러올 수 없습니다\n" + missing);
        return false;
    }
    // What a killed save left beside the settings, a list or a tagged file goes before anything is read.
    clear_interrupted_saves();
    // A change of settings in a window is rewritten once a message; the window goes on while the disk takes it.
    write_settings_in_background();
    // Every library reads its settings as the player starts: from one look at the file, not one a value.
    const config_read_burst burst;
    call_hooks(&app_lifecycle::on_init);
    initialised_ = true;
    main_hwnd_ = first_component<main_window>()->create(nullptr);
    if (!main_hwnd_) {
        show_start_error(L"메인 창을 만들 수 없습니다");
        return false;
    }
    call_hooks(&app_lifecycle::on_start);
    running_application = this;
    main_window_watch_ = SetWindowsHookExW(WH_CBT, watch_main_window, nullptr, GetCurrentThreadId());
    return true;
}

void application::run_message_loop() {
    MSG message;
    for (serve_later_starts(); wait_for_message(message); serve_later_starts()) {
        if (!offer_to_dialogs(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool application::wait_for_message(MSG& message) {
    waiting_for_messages_ = true;
    const bool taken = GetMessageW(&message, nullptr, 0, 0) > 0;
    waiting_for_messages_ = false;
    return taken;
}

// Only from the outermost loop: an open menu, a dialog or a bulk add may hold entries of the playlist.
void application::serve_later_starts() {
    while (auto request = IsWindow(main_hwnd_) ? host_window_->take_request() : std::nullopt) {
        if (request->paths.empty())
            bring_to_front(main_hwnd_);
        carry_out(*request, main_hwnd_);
    }
}

// A start handed over while a menu or a dialog held the player waits for the outermost loop, which the end of the
// session never reaches: it goes to a player of its own, which starts once this one has gone.
void application::hand_on_later_starts() {
    const std::wstring program = module_file_path(nullptr);
    while (auto request = host_window_->take_request()) {
        std::wstring line = L"\"" + program + L"\" " + request->arguments();
        STARTUPINFOW startup{.cb = sizeof(startup)};
        PROCESS_INFORMATION started{};
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, false, 0, nullptr, nullptr, &startup,
                           &started)) {
            // Nothing here waits for it.
            const unique_handle process(started.hProcess), thread(started.hThread);
        }
    }
}

// The session may end while a menu, a dialog, a window being moved or any other loop of its own holds the thread: the
// command beneath it would go on among windows that are gone, and some such loops end only at the user's hand.
// Everything is saved before the system is answered; the system ends such a program itself once it has been answered,
// and so it ends here. From the outermost loop the end comes as at any close. Either way a box would reach nobody, so
// what could not be saved is said at the next start.
void application::end_session() {
    const bool nested = !waiting_for_messages_;
    keep_notices_for_next_start();
    if (nested)
        finish_open_cut_short();
    stop();
    hand_on_later_starts();
    if (nested)
        TerminateProcess(GetCurrentProcess(), EXIT_SUCCESS);
}

// The main window posts the end as it goes, and the outermost loop takes it. But a close may come while a loop of the
// system's holds the thread and dispatches messages until the user lets go, such as the one in which Wine moves a
// window that the user holds: the end then waits for the user. A timer that only such a loop dispatches, since the
// outermost one ends first, then ends the program from there, with its saves and their words.
LRESULT CALLBACK application::watch_main_window(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_DESTROYWND && running_application && HWND(wparam) == running_application->main_hwnd_)
        SetTimer(nullptr, 0, held_loop_patience_ms, end_under_a_held_loop);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CALLBACK application::end_under_a_held_loop(HWND, UINT, UINT_PTR timer, DWORD) {
    application* self = running_application;
    // A box that the main window's end shows dispatches this too, while the window is still going.
    if (self && self->initialised_ && IsWindow(self->main_hwnd_))
        return;
    KillTimer(nullptr, timer);
    if (!self || !self->initialised_)
        return;
    self->stop();
    self->hand_on_later_starts();
    TerminateProcess(GetCurrentProcess(), EXIT_SUCCESS);
}

void application::stop() {
    if (!std::exchange(initialised_, false))
        return;
    stop_signal::close_program();
    if (IsWindow(main_hwnd_))
        DestroyWindow(main_hwnd_);
    for (auto player : components<play_manager>())
        player->stop(stop_reason::command);
    {
        // Each library's save reads as well as writes: its reads need not look at the file again after each write.
        const config_read_burst burst;
        const config_write_burst writes;
        call_hooks(&app_lifecycle::on_quit);
    }
    finish_settings_writes(settings_write_patience);
    name_unsaved_settings();
    finish_background_saves();
}
