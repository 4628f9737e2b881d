#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/core/handles.h"
#include "common/ui/skin/skin.h"
#include "common/ui/subclass.h"

// Where a sheet of vumo_skin holds the picture of a resizable dialog, and its buttons.
struct shell_dialog_design {
    DWORD sheet_id;
    SIZE size;

    // The nine pieces, row by row.
    struct piece {
        RECT source, grip;
    };
    std::array<piece, 9> pieces;

    skin_sprite close, ok, cancel;
};

// Puts a resizable skin on one of the system's dialogs, whose own OK and Cancel the drawn buttons then run. The skin
// goes when the dialog is destroyed.
class shell_dialog_frame : private subclass {
public:
    // Without the skin library or the sheet in it, the frame is not `available`.
    explicit shell_dialog_frame(const shell_dialog_design& design);
    ~shell_dialog_frame() override;

    bool available() const { return sheet_ != nullptr; }

    // `lay_out` runs on a fresh picture, now and after every resize.
    void attach(HWND dialog, SIZE size, std::function<void(SIZE)> lay_out);

    // These need the frame to be attached.
    const dib& picture() const { return skin_->get_canvas(); }
    void write(const std::wstring& text, const RECT& box, bool bold);
    void enable_ok(bool enabled);
    // Sees each command before the dialog does; a command for which it answers false goes no further.
    void screen_commands(std::function<bool(WORD id, WORD code, HWND from)> screen) { screen_ = std::move(screen); }

private:
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;
    void add_pieces_and_buttons();

    const shell_dialog_design& design_;
    std::unique_ptr<dib> sheet_;
    std::array<_resize_region, 9> pieces_;
    std::unique_ptr<skin> skin_;
    // The system gives its dialogs text for the screen's setting, which the drawn frame does not follow.
    unique_font font_;
    std::function<void(SIZE)> lay_out_;
    std::function<bool(WORD, WORD, HWND)> screen_;
};
