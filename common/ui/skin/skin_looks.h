// The looks of a skin's controls, cut from the images of their regions into one bitmap that the skin keeps. A bitmap
// of its own for each look would cost a drawing context and a page-rounded allocation, some three hundred times for
// the main window alone. UI thread only.
#pragma once

#include "common/ui/dib.h"

// A part of a skin's store of looks; it draws as a copy of the part of the sheet that it was cut from would. It stays
// valid for as long as the store lives and is not cleared. An empty one draws nothing.
class VUMO_API skin_look {
public:
    skin_look() = default;
    skin_look(const dib* store, const RECT& part) : store_(store), part_(part) {}

    bool empty() const { return !store_; }
    int get_width() const { return part_.right - part_.left; }
    int get_height() const { return part_.bottom - part_.top; }
    RECT get_rect() const { return {0, 0, get_width(), get_height()}; }

    void draw_trans(HDC target, int x, int y, COLORREF key = colour_key) const;
    // The tiles are aligned to the target's origin, as dib::draw_tile aligns them.
    void draw_tile(HDC target, int x, int y, int width, int height) const;
    dib copy() const;

private:
    const dib* store_ = nullptr;
    RECT part_{};
};

class VUMO_API skin_looks {
public:
    // What `part` covers outside the sheet draws as `colour_key`, as in dib::copy. An empty part gives an empty look.
    skin_look cut(const dib& sheet, const RECT& part);
    void clear();

private:
    // Wide enough for a row of buttons; a wider look widens the store.
    static constexpr int shelf_width = 512;
    static constexpr int first_height = 64;

    bool make_room(int width, int height);

    dib store_;
    // Looks are laid left to right on shelves, each as tall as its tallest look, one under the other.
    int shelf_left_ = 0;
    int shelf_top_ = 0;
    int shelf_height_ = 0;
};
