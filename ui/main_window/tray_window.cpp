/*
 * Puts two icons into the notification area and turns clicks on them into player commands. The
 * shell sends mouse events to a hidden window, whose procedure finds the object through
 * GWLP_USERDATA and passes them to on_icon_message; from there they lead to the main window, the
 * menu or a corner of the state icon. notify_shell adds, changes and removes both icons and needs
 * the hidden window, so the icons go before it does. The two functions at the end hide and show
 * the main window and post msg_tray_visibility to it.
 */
#include "ui/main_window/tray_window.h"

#include "common/core/core.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/resource.h"
#include "ui/main_window/snapper.h"
#include "ui/main_window/tray_places.h"

#include <shellapi.h>

namespace {

constexpr const wchar_t* window_class = L"VuMo System Tray";
constexpr int icon_size = 16;
// The tip of the V1 structure has 64 characters, one of them for the terminating null.
constexpr size_t longest_tip = 63;
// Must not be 0, which TrackPopupMenu returns when nothing was chosen.
constexpr UINT first_menu_id = 5000;

// The shell broadcasts this message when it has made a new taskbar, which knows none of the old
// icons.
const UINT msg_taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");

bool is_stopped() {
    // A paused player still counts as playing, which is why is_sounding has to ask for both.
    return !core::get_player(true)->is_playing();
}

bool is_sounding() {
    return !is_stopped() && !core::get_player(true)->is_paused();
}

void play_or_pause() {
    // pause_command toggles, so it is called only while there is sound to stop.
    is_sounding() ? pause_command() : play_command();
}

// Makes a plain function of a command that opens a dialog or a menu item's window, after showing
// the main window it belongs to.
template <void (*Command)()>
void with_main_window() {
    bring_back_from_tray(main_hwnd());
    Command();
}

void stop_or_open() {
    is_stopped() ? with_main_window<open_file_command>() : stop_command();
}

// Corners of the 16 by 16 picture. PtInRect leaves out the right and bottom edges, so x = 5 is
// still in the left zones and x = 6 is in the gap, where a click does nothing.
constexpr struct {
    RECT zone;
    void (*run)();
} state_icon_zones[] = {
    {{0, 0, 6, 7}, stop_or_open},
    {{10, 0, 16, 7}, play_or_pause},
    {{0, 9, 6, 16}, previous_command},
    {{10, 9, 16, 16}, next_command},
};

unique_icon load_icon(int id) {
    return unique_icon(static_cast<HICON>(
        LoadImageW(get_module_instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, icon_size, icon_size, 0)));
}

void animate(HWND window, const RECT& from, const RECT& to) {
    ANIMATIONINFO animation{.cbSize = sizeof animation};
    // Follows the user's system setting for minimize animations.
    if (SystemParametersInfoW(SPI_GETANIMATION, sizeof animation, &animation, 0) && animation.iMinAnimate)
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
}

} // namespace

tray_window::tray_window(HWND main)
    : main_(main), program_icon_(load_icon(IDI_PROGRAM)), stopped_icon_(load_icon(IDI_TRAY_STOPPED)),
      playing_icon_(load_icon(IDI_TRAY_PLAYING)), paused_icon_(load_icon(IDI_TRAY_PAUSED)) {
    const WNDCLASSW description{.lpfnWndProc = window_proc,
                                .hInstance = get_module_instance(),
                                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                .lpszClassName = window_class};
    RegisterClassW(&description);
    // An owned window without WS_CHILD is still top-level, and only such windows receive the
    // taskbar broadcast.
    window_.reset(
        CreateWindowW(window_class, window_class, 0, 0, 0, 0, 0, main, nullptr, description.hInstance, nullptr));
    // Messages sent during creation come before this, find no object and go to DefWindowProcW.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    notify_shell(NIM_ADD);
}

tray_window::~tray_window() {
    // The shell knows the icons by window handle and id, so they are removed while the window
    // exists. The class can be unregistered only once its window is gone.
    notify_shell(NIM_DELETE);
    window_.reset();
    UnregisterClassW(window_class, get_module_instance());
}

void tray_window::refresh() {
    notify_shell(NIM_MODIFY);
}

LRESULT tray_window::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<tray_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == msg_tray_notify) {
        self->on_icon_message(static_cast<UINT>(wparam), static_cast<UINT>(lparam));
        return 0;
    }
    if (self && message == msg_taskbar_created) {
        self->notify_shell(NIM_ADD);
    } else if (self && message == WM_NCDESTROY && self->window_) {
        // Destroyed together with its owner.
        self->notify_shell(NIM_DELETE);
        // Windows is already destroying the handle, so it is given up, not closed a second time.
        // With window_ empty, later calls of notify_shell do nothing.
        static_cast<void>(self->window_.release());
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void tray_window::notify_shell(DWORD operation) const {
    if (!window_)
        return;
    NOTIFYICONDATAW icon{.cbSize = NOTIFYICONDATAW_V1_SIZE,
                         .hWnd = window_.get(),
                         .uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP,
                         .uCallbackMessage = msg_tray_notify};
    // copy writes no terminator, but the structure starts zeroed and at most 63 characters are
    // written, so one remains.
    window_text(main_).copy(icon.szTip, longest_tip);
    for (UINT id : {program_icon_id, state_icon_id}) {
        icon.uID = id;
        // For a removal the picture does not matter, and the player is not asked for its state.
        icon.hIcon = id == program_icon_id || operation == NIM_DELETE ? program_icon_.get() : state_icon();
        Shell_NotifyIconW(operation, &icon);
    }
}

HICON tray_window::state_icon() const {
    return (is_stopped() ? stopped_icon_ : is_sounding() ? playing_icon_ : paused_icon_).get();
}

// A command may end this object, so each is the last thing done.
void tray_window::on_icon_message(UINT icon_id, UINT mouse_message) const {
    if (icon_id == program_icon_id && mouse_message == WM_LBUTTONDOWN)
        bring_back_from_tray(main_);
    else if (icon_id == program_icon_id && mouse_message == WM_RBUTTONUP)
        show_menu();
    else if (icon_id == state_icon_id && mouse_message == WM_LBUTTONUP)
        on_state_icon_click();
}

void tray_window::show_menu() const {
    // An entry without a function is a separator. The first caption is fixed when the menu opens,
    // while play_or_pause looks at the state again when it runs.
    const struct {
        const wchar_t* caption;
        void (*run)();
    } items[] = {
        {is_sounding() ? L"일시 정지" : L"재생", play_or_pause},
        {L"정지", stop_command},
        {L"이전", previous_command},
        {L"다음", next_command},
        {},
        {L"파일 열기", with_main_window<open_file_command>},
        {L"폴더 열기", with_main_window<open_folder_command>},
        {L"환경 설정", with_main_window<show_options_command>},
        {},
        {L"종료", request_close},
    };
    const unique_menu menu(CreatePopupMenu());
    // Separators use up no id: the four transport entries get 5000 to 5003 and the next command
    // 5004. The loop after the menu has to count in the same way.
    for (UINT id = first_menu_id; const auto& item : items)
        AppendMenuW(menu.get(), item.run ? MF_STRING : MF_SEPARATOR, item.run ? id++ : 0, item.caption);

    POINT cursor{};
    GetCursorPos(&cursor);
    // Without this the menu would stay open when the user clicks elsewhere.
    SetForegroundWindow(window_.get());
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, cursor.x, cursor.y,
                                       0, window_.get(), nullptr);
    for (UINT id = first_menu_id; const auto& item : items)
        if (item.run && id++ == chosen)
            return item.run();
}

void tray_window::on_state_icon_click() const {
    // The shell's rectangle may be larger than the picture. With a left edge of 1000 and a right
    // edge of 1024 the picture starts at (2024 - 16) / 2 = 1004, so a cursor at 1007 is at x = 3.
    const RECT icon = tray_icon_rect(window_.get(), state_icon_id);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The picture lies in the middle of the icon's rectangle.
    const POINT in_picture{cursor.x - (icon.left + icon.right - icon_size) / 2,
                           cursor.y - (icon.top + icon.bottom - icon_size) / 2};
    for (const auto& button : state_icon_zones)
        if (PtInRect(&button.zone, in_picture))
            return button.run();
}

void hide_into_tray(HWND main) {
    // Drawn first, from where the window still stands. The message posted last carries 1 for
    // hidden, and 0 in bring_back_from_tray.
    animate(main, screen_rect_of(main), tray_area());
    ShowWindow(main, SW_HIDE);
    PostMessageW(main, msg_tray_visibility, 1, 0);
}

void bring_back_from_tray(HWND main) {
    if (!IsWindowVisible(main)) {
        // Moves the window before its rectangle is read, so the animation ends where the window
        // then appears.
        keep_on_work_area(main);
        animate(main, tray_area(), screen_rect_of(main));
        ShowWindow(main, SW_SHOW);
        SetActiveWindow(main);
        PostMessageW(main, msg_tray_visibility, 0, 0);
    }
    // Also for a window that was visible, but perhaps behind others.
    SetForegroundWindow(main);
}
