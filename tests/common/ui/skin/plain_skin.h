// A 200 x 100 skin on a sheet of plain colours, which tell the looks of its controls apart.
#pragma once

#include "common/ui/skin/skin.h"
#include "tests/common/ui/skin/recording_window.h"

// Gives each test a finished skin on a live window. The colour of one canvas pixel then tells
// which state a control was drawn in.
class plain_skin : public testing::Test {
protected:
    static constexpr COLORREF ground = 0x404040, normal = 0x0000C0, over = 0x00C000, pressed = 0xC00000,
                              disabled = 0x808080;
    static constexpr RECT design{0, 0, 200, 100};

    plain_skin() {
        // The upper 100 rows are the ground the skin shows. The 40 rows below hold four blocks, 50
        // wide, one for each state.
        auto sheet = std::make_unique<dib>(200, 140, ground);
        for (int x = 0; COLORREF colour : {normal, over, pressed, disabled})
            dib::fill_solid_rect(sheet->get_memdc(), rect_at(50 * x++, 100, 50, 40), colour);
        look->subclass(window.hwnd);
        region = look->add_region({}, design, std::move(sheet));
        look->create_skin(colour_key, design);
    }

    // Takes each state from its block at a multiple of 50: a 20 x 20 place reads its `over` look
    // from {50, 100, 70, 120}. A place larger than 50 x 40 would run out of its block.
    static skin_sprite sprite_at(const RECT& place) {
        auto source = [&](int index) { return rect_at(50 * index, 100, width_of(place), height_of(place)); };
        return {place, source(0), source(1), source(2), source(3)};
    }

    // The skin owns the button, so the reference is good only as long as the control stays in
    // `look`.
    skin_button& add_button(unsigned id, const RECT& place) {
        look->add_control(region, make_skin_button(id, L"도움말", sprite_at(place)));
        return dynamic_cast<skin_button&>(*look->get_control(id));
    }

    COLORREF pixel(int x, int y) const { return look->get_canvas().get_pixel(x, y); }
    bool turns(int x, int y, COLORREF colour) const {
        return kit::wait_until([&] { return pixel(x, y) == colour; });
    }

    // Declared before `look`, so the skin is destroyed first, while its window still exists.
    recording_window window;
    std::unique_ptr<skin> look = std::make_unique<skin>(false);
    _region* region;
};
