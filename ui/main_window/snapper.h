// The window snapper. It hooks the procedure of every registered window. UI thread only.
#pragma once

#include "contracts/window_snapper.h"
#include "ui/messages.h"

#include <map>
#include <vector>

class snapper : public static_component<window_snapper> {
public:
    snapper();
    ~snapper();

    void unregister(HWND window) override;
    void register_window(HWND window) override;
    bool has_main_window() override;
    void raise_all() override;
    void set_topmost(bool topmost) override;
    void attach(HWND window) override;
    void detach(HWND window) override;

private:
    // `registered` can be false while the entry remains: a later hook may still call ours, and
    // `previous` is then needed to pass messages on.
    struct hook {
        WNDPROC previous;
        bool registered;
    };

    static LRESULT CALLBACK snap_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void on_main_message(UINT message, WPARAM wparam);
    void snap(HWND window, WINDOWPOS& proposed) const;
    void on_moved(HWND window);
    void carry(std::vector<HWND> followers, POINT by);
    void keep_docked_to_resized(const RECT& before);
    void hide_group();
    void show_group();
    std::vector<HWND> secondary_windows() const;

    // Holds one entry per hooked window, until its procedure is restored or it gets WM_NCDESTROY.
    std::map<HWND, hook> hooks_;
    // The last top-left corner seen of each.
    std::map<HWND, POINT> attached_;
    // The main window's last known place, empty until it registers.
    RECT main_place_{};
    // Windows that `hide_group` hid, for `show_group` to bring back.
    std::vector<HWND> hidden_windows_;
    bool hidden_ = false;
    bool topmost_ = false;
    // True while this class moves windows itself, which suppresses snapping and leading.
    bool carrying_ = false;
};
