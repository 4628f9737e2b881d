#pragma once

#include <string>

#include "common/ui/control_art.h"
#include "common/ui/painted_control.h"
#include "common/ui/text_style.h"

// A progress bar with a percentage or a caption across it, which reads inverted where the bar has reached.
class VUMO_API progress_ctrl : public painted_control {
public:
    // A vertical bar fills from the bottom up.
    void init(HWND window, COLORREF back_color, COLORREF bar_color, bool vertical, const wchar_t* face_name,
              int font_size, bool bold);

    // The position is not limited to the range.
    void set_pos(int pos);
    int get_pos() const { return pos_; }

    // A new range or caption shows from the next `set_pos` on. An empty caption stands for the percentage.
    void set_range(int min, int max);
    void get_range(int& min, int& max) const;
    void set_caption(const wchar_t* caption);

    // The text on show.
    const std::wstring& get_text() const { return shown_text_; }

private:
    void paint(HDC dc, const RECT& client) override;
    void paint_part(HDC dc, const RECT& client, const RECT& part, COLORREF ground, COLORREF ink);

    COLORREF back_color_ = white_color;
    COLORREF bar_color_ = RGB(0, 0, 255);
    int range_min_ = 0;
    int range_max_ = 100;
    int pos_ = 0;
    std::wstring caption_;
    text_style style_;
    double shown_ratio_ = 0;
    std::wstring shown_text_;
};
