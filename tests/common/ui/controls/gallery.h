// Real windows for the controls to stand in.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "common/core/core.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/progress_ctrl.h"
#include "common/ui/tree_ctrl.h"
#include "common/ui/window.h"
#include "tests/common/ui/controls/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

// Holds the raw parameters. A pointer among them may be dead by the time a test reads the log, so
// compare it but don't follow it.
struct heard_message {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

struct message_log {
    std::vector<heard_message> all;

    std::vector<heard_message> of(UINT message) const {
        std::vector<heard_message> found;
        std::ranges::copy_if(all, std::back_inserter(found), [=](auto& heard) { return heard.message == message; });
        return found;
    }

    // Messages that came before the call count as well, and count is a minimum. Clear the log
    // first if only new ones matter.
    [[nodiscard]] bool wait_for(UINT message, size_t count = 1) const {
        return kit::wait_until([&] { return of(message).size() >= count; });
    }
};

// A skinned dialog with one of every control.
class gallery : public framed_dialog {
public:
    gallery() : framed_dialog(IDD_GALLERY) {}

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        // Logged before it is handled, so that even a message whose handling closes the window is
        // on record.
        heard.all.push_back({message, wparam, lparam});
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

    // Rows go in from index 0, so in a list that already has rows the new ones come first. The
    // window must be open, because on_create attaches the list.
    void add_rows(int count) {
        for (int row = 0; row < count; ++row) {
            list(IDC_LIST).insert_item(row, (L"노래 " + std::to_wstring(row)).c_str());
            list(IDC_LIST).set_item_text(row, 1, L"03:25");
        }
    }

    message_log heard;
    std::vector<int> clicks;
    std::vector<UINT> list_keys;
    tree_ctrl tree;

private:
    void on_create() override {
        attach_slider(IDC_SLIDER, 4000, 96000, L"%d Hz");
        attach_progress(IDC_PROGRESS);
        list_ctrl& rows = attach_list(IDC_LIST, IDC_V_SCROLL, IDC_H_SCROLL);
        // The columns add up to 160 + 60 + 200 = 420 pixels. The list tests count on this sum and
        // on where the columns begin.
        rows.insert_column(0, L"제목", LVCFMT_LEFT, 160);
        rows.insert_column(1, L"시간", LVCFMT_RIGHT, 60);
        rows.insert_column(2, L"앨범", LVCFMT_CENTER, 200);
        tree.init(item(IDC_TREE));
    }

    void on_command(int id, int) override {
        if (id == IDC_BUTTON || id == IDC_OTHER_BUTTON)
            clicks.push_back(id);
    }

    LRESULT on_notify(const NMHDR& notification) override {
        // Notification codes are negative numbers held in an unsigned field, hence the cast.
        if (notification.idFrom == IDC_LIST && notification.code == static_cast<UINT>(NM_KEYDOWN))
            list_keys.push_back(reinterpret_cast<const NMKEY&>(notification).nVKey);
        return 0;
    }
};

// A window without a frame, with one static for a control to take over.
class blank_dialog : public dialog {
public:
    // The log is already constructed when this body runs, so messages sent during creation can be
    // recorded.
    blank_dialog() { create_window(this_library(), IDD_BLANK, nullptr); }

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        heard.all.push_back({message, wparam, lparam});
        // FALSE leaves the message to the dialog's default handling.
        return FALSE;
    }

    HWND spare() const { return GetDlgItem(hwnd, IDC_SPARE); }

    message_log heard;
};

// The libraries, and the host's way of offering messages to dialogs.
class desk_test : public testing::Test {
protected:
    desk_test() {
        kit::set_message_filter([](MSG& message) {
            // Works on a copy, since handling a message may open or close a dialog and so change
            // the list in mid-loop. The first dialog that takes the message ends the search.
            const std::vector<dialog*> dialogs = *core::get_dlglist();
            return std::ranges::any_of(dialogs, [&](dialog* each) { return each->pretranslate_message(&message); });
        });
    }

    // As a member of the base fixture, it is built before the windows of the derived ones and
    // outlives them.
    kit::loaded_libraries libraries;
};

class gallery_test : public desk_test {
protected:
    gallery_test() {
        window.open(nullptr);
        kit::activate(window.hwnd);
    }

    gallery window;
};

// The control's own pixels, once it has drawn what is pending.
inline kit::picture look_of(HWND control, std::wstring_view name) {
    // Paints only what is already invalid. A control that changed without invalidating itself
    // keeps its old pixels, and a test can see that. The pump after it makes a call take about a
    // tenth of a second.
    RedrawWindow(control, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    kit::pump_for(100);
    return kit::screenshot(name, control);
}
