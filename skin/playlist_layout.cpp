#include "skin/playlist_layout.h"

#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "skin/sheets.h"

namespace {

using id = playlist_control;
using sheet = playlist_sheet;

void add_pieces(skinned_window& window) {
    window.add_pieces({
        {piece_top_left, {0, 0, 237, 67}, {0, 0, 11, 11}},
        {piece_top, {237, 0, 246, 67}, {14, 0, 328, 5}},
        {piece_top_right, {246, 0, 347, 67}, {340, 0, 349, 11}},
        {piece_left, {0, 67, 237, 70}, {0, 17, 5, 151}},
        {piece_centre, {237, 67, 246, 70}},
        {piece_right, {246, 67, 347, 70}, {343, 17, 349, 148}},
        {piece_bottom_left, {0, 70, 237, 160}, {0, 152, 11, 162}},
        {piece_bottom, {237, 70, 246, 160}, {14, 158, 328, 162}},
        {piece_bottom_right, {246, 70, 347, 160}, {340, 152, 349, 162}},
    });
}

void add_buttons(skinned_window& window, const _region* region) {
    window.add_buttons(region, {
                                   {id::close, L"닫기", sheet::close},
                                   {id::add, L"추가", sheet::add},
                                   {id::remove, L"삭제", sheet::remove},
                                   {id::save, L"저장", sheet::save},
                                   {id::file_info, L"파일 정보", sheet::file_info},
                                   {id::sort, L"정렬", sheet::sort},
                                   {id::scroll_down, L"아래로", sheet::scroll_down, button_plan::repeating},
                                   {id::scroll_up, L"위로", sheet::scroll_up, button_plan::repeating},
                                   {id::manage, L"재생 목록 관리", sheet::manage},
                               });
}

std::unique_ptr<skin_text> make_total_time() {
    auto text = std::make_unique<skin_text>();
    text->id = playlist_static::total_time;
    text->rect = sheet::total_time;
    // A line of this font is taller than the digits' place on the sheet.
    InflateRect(&text->rect, 0, 2);
    text->text_align = align_right;
    text->text_colour = RGB(255, 255, 255);
    text->font_size = 8;
    text->visible = false;
    return text;
}

} // namespace

playlist_layout::playlist_layout() {
    declare(elements_, playlist_element::scroll_track, playlist_element::scroll_thumb);
    declare(rects_, playlist_rect::list, playlist_rect::colour_sample);
}

std::unique_ptr<skinned_window> playlist_layout::build(int type, const skin_params& params) {
    auto window = std::make_unique<skinned_window>(params.hwnd, true);
    const _region* region = window->add_sheet(skin_sheet::playlist, sheet::design);
    add_pieces(*window);
    window->create_resize_skin(colour_key, sheet::design);
    add_buttons(*window, region);
    window->add_static(region, make_total_time());

    const dib& tile = elements_[playlist_element::scroll_tile] = region->image->copy(sheet::scroll_tile);
    elements_[playlist_element::scroll_track] = tile.tiled(tile.get_width(), height_of(sheet::scroll_track));
    elements_[playlist_element::scroll_thumb] = region->image->copy(sheet::scroll_thumb);
    rects_[playlist_rect::list] = sheet::list;
    rects_[playlist_rect::scroll_track] = sheet::scroll_track;
    rects_[playlist_rect::colour_sample] = sheet::colour_sample;
    design_rects_[type] = sheet::design;
    return window;
}
