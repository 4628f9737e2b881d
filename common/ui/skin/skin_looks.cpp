/*
 * Packs many small pictures into one shared bitmap and draws them from there. A cut first reserves
 * a place on a shelf, then copies its part of the sheet there and returns a look that holds the
 * store's address and the place. Growing replaces the contents of the store but not the object, so
 * looks cut earlier stay valid, while clearing leaves them without their pixels.
 */
#include "common/ui/skin/skin_looks.h"

#include "common/ui/window.h"

#include <algorithm>

void skin_look::draw_trans(HDC target, int x, int y, COLORREF key) const {
    if (store_)
        store_->transparent_blt(target, x, y, get_width(), get_height(), part_.left, part_.top, key);
}

void skin_look::draw_tile(HDC target, int x, int y, int width, int height) const {
    if (store_)
        copy().draw_tile(target, x, y, width, height);
}

dib skin_look::copy() const {
    return store_ ? store_->copy(part_) : dib();
}

skin_look skin_looks::cut(const dib& sheet, const RECT& part) {
    const int width = width_of(part), height = height_of(part);
    if (width <= 0 || height <= 0 || !make_room(width, height))
        return {};
    const RECT place = rect_at(shelf_left_, shelf_top_, width, height);
    shelf_left_ += width;
    shelf_height_ = std::max(shelf_height_, height);

    // The key fill covers what the sheet does not reach. For a part that starts at -4, the copy
    // begins at 0 in the sheet and lands 4 pixels into the place.
    dib::fill_solid_rect(store_.get_memdc(), place, colour_key);
    const RECT within_sheet = sheet.get_rect();
    RECT drawn;
    if (IntersectRect(&drawn, &part, &within_sheet))
        BitBlt(store_.get_memdc(), place.left + drawn.left - part.left, place.top + drawn.top - part.top,
               width_of(drawn), height_of(drawn), sheet.get_memdc(), drawn.left, drawn.top, SRCCOPY);
    return {&store_, place};
}

void skin_looks::clear() {
    store_.clear();
    shelf_left_ = shelf_top_ = shelf_height_ = 0;
}

// A new store starts from a copy of the old one, so that the looks already cut keep their places. The rows that it
// adds stay untouched, and so cost no memory, until looks are cut into them.
bool skin_looks::make_room(int width, int height) {
    // With 500 of 512 pixels used, a look 20 wide starts a new shelf below the tallest look of
    // this one.
    if (shelf_left_ + width > std::max(shelf_width, store_.get_width())) {
        shelf_top_ += shelf_height_;
        shelf_left_ = shelf_height_ = 0;
    }
    const int wanted_width = std::max({shelf_width, store_.get_width(), width});
    const int wanted_height = shelf_top_ + std::max(shelf_height_, height);
    if (wanted_width <= store_.get_width() && wanted_height <= store_.get_height())
        return true;
    dib grown;
    // At least doubling the height keeps the number of copies low as looks are added.
    if (!grown.create(wanted_width, std::max({first_height, wanted_height, store_.get_height() * 2})))
        return false;
    store_.draw(grown.get_memdc(), 0, 0);
    store_ = std::move(grown);
    return true;
}
