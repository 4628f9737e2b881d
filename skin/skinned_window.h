// A skin together with the pieces of its window, and the steps that every layout takes to build one.
#pragma once

#include "common/ui/skin/skin.h"

#include <deque>
#include <initializer_list>

struct piece_plan {
    piece_code code;
    RECT source;
    RECT grip{};
};

struct button_plan {
    enum manner { shown, hidden, repeating };

    unsigned id;
    const wchar_t* tooltip;
    const skin_sprite& sprite;
    manner how = shown;
};

class skinned_window : public skin {
public:
    skinned_window(HWND window, bool resizable);
    ~skinned_window() override { unsubclass(); }

    // Adds a sheet of this library as a region, of which the size of `place` is shown.
    _region* add_sheet(unsigned sheet_id, const RECT& place);
    void add_pieces(std::initializer_list<piece_plan> plans);
    // A piece that is continued downwards by `extension`, a second part of the sheet that belongs at `place`.
    void add_extended_piece(const piece_plan& plan, const RECT& extension, const RECT& place);
    void add_buttons(const _region* region, std::initializer_list<button_plan> plans);

    const _resize_region& piece(std::size_t index) const { return pieces_[index]; }

private:
    std::deque<_resize_region> pieces_;
};
