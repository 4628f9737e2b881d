/*
 * Runs one library rebuild at a time on a worker thread and lets the UI thread wait for it behind
 * a modal window. An atomic flag joins the two sides: the starter claims it, the worker clears it
 * once the rebuild has returned, and the window polls it by timer and closes when it is down.
 */
#include "library/library_update.h"

#include "common/core/thread.h"
#include "common/ui/framed_dialog.h"
#include "library/library_store.h"
#include "library/resource.h"

#include <atomic>

namespace {

std::atomic<bool> updating = false;

class update_thread : public thread {
public:
    // The thread reads this class's members, so it has to end here, before they are destroyed.
    ~update_thread() override { wait(); }

    library_store* store = nullptr;
    std::vector<std::wstring> folders;

    int run() override {
        store->rebuild(folders);
        updating = false;
        return 0;
    }
};

update_thread worker;

constexpr UINT_PTR check_timer = 1;

class update_progress_dialog : public framed_dialog {
public:
    update_progress_dialog() : framed_dialog(IDD_LIBRARY_UPDATE) {}

private:
    void on_create() override {
        if (HWND owner = GetWindow(hwnd, GW_OWNER)) {
            RECT outer, own;
            GetWindowRect(owner, &outer);
            GetWindowRect(hwnd, &own);
            int width = own.right - own.left, height = own.bottom - own.top;
            SetWindowPos(hwnd, nullptr, (outer.left + outer.right) / 2 - width / 2,
                         (outer.top + outer.bottom) / 2 - height / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        SetTimer(hwnd, check_timer, 100, nullptr);
        on_timer(check_timer);
    }

    void on_timer(UINT_PTR) override {
        if (!updating)
            close(IDCANCEL);
    }

    void on_destroy() override { KillTimer(hwnd, check_timer); }

    // The window has no button, and stays until the update has ended.
    void on_cancel() override {}
};

} // namespace

bool start_library_update(library_store& store, std::vector<std::wstring> folders) {
    if (updating.exchange(true))
        return false;
    // The previous run clears the flag shortly before its thread ends, so that thread is joined
    // before the store and folders it was given are overwritten.
    worker.wait();
    worker.store = &store;
    worker.folders = std::move(folders);
    if (!worker.create()) {
        // After a failed create no thread is left to clear the flag, and every later start would
        // be refused.
        updating = false;
        return false;
    }
    return true;
}

void wait_for_library_update(HWND owner) {
    if (!updating)
        return;
    update_progress_dialog progress;
    progress.run(owner);
    worker.wait();
}
