// The frames of ordinary dialogs: a border, and a caption bar with the title and its buttons.
#pragma once

#include "skin/skinned_window.h"

#include <vector>

class dialog_frames {
public:
    static constexpr int caption_height = 20;

    skin* create(HWND dialog, const RECT& rect, const wchar_t* caption, bool minimize);
    // These two ignore a skin that is not a live frame.
    void destroy(skin* frame);
    void draw_caption(skin* frame, HWND dialog, const wchar_t* caption);

private:
    std::vector<std::unique_ptr<skinned_window>> frames_;
};
