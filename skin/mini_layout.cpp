#include "skin/mini_layout.h"

#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "skin/sheets.h"

namespace {

using id = mini_control;
using sheet = mini_player_sheet;

void add_upper_pieces(skinned_window& window) {
    window.add_pieces({
        {piece_top_left, {0, 0, 146, 70}, {0, 0, 9, 9}},
        {piece_top, {146, 0, 150, 70}, {11, 0, 308, 6}},
        {piece_top_insert, {150, 0, 207, 70}},
        {piece_top, {207, 0, 211, 70}},
        // Grips come before controls, so this one ends above the close button.
        {piece_top_right, {211, 0, 327, 70}, {318, 0, 327, sheet::close.place.top}},
        {piece_left, {0, 70, 146, 73}, {0, 18, 6, 156}},
        {piece_centre, {146, 70, 150, 73}},
        {piece_centre_insert, {150, 70, 207, 73}},
        {piece_centre, {207, 70, 211, 73}},
        {piece_right, {211, 70, 327, 73}, {322, 18, 328, 152}},
    });
}

void add_bottom_pieces(skinned_window& window, bool with_options) {
    const piece_plan plans[] = {
        {piece_bottom_left, {0, 73, 146, 169}, {0, 155, 10, 163}},
        {piece_bottom, {146, 73, 150, 169}, with_options ? RECT{43, 181, 285, 187} : RECT{42, 165, 285, 170}},
        {piece_bottom_insert, {150, 73, 207, 169}},
        {piece_bottom, {207, 73, 211, 169}},
        {piece_bottom_right, {211, 73, 327, 169}, {318, 155, 328, 162}},
    };
    for (std::size_t column = 0; column < std::size(plans); ++column) {
        if (with_options)
            window.add_extended_piece(plans[column], sheet::options_segments[column], sheet::options_places[column]);
        else
            window.add_pieces({plans[column]});
    }
}

void add_buttons(skinned_window& window, const _region* region, bool with_options) {
    window.add_buttons(region,
                       {
                           {id::close, L"닫기", sheet::close},
                           {id::minimize, L"최소화", sheet::minimize},
                           {id::play, L"재생", sheet::play},
                           {id::pause, L"일시 정지", sheet::pause, button_plan::hidden},
                           {id::stop, L"정지", sheet::stop},
                           {id::previous, L"이전곡", sheet::previous},
                           {id::next, L"다음곡", sheet::next},
                           {id::toggle_options, L"방송 옵션", with_options ? sheet::hide_options : sheet::show_options},
                           {id::add, L"추가", sheet::add},
                           {id::remove, L"삭제", sheet::remove},
                           {id::save, L"저장", sheet::save},
                           {id::scroll_down, L"아래로", sheet::scroll_down, button_plan::repeating},
                           {id::scroll_up, L"위로", sheet::scroll_up, button_plan::repeating},
                       });
}

void add_broadcast_options(skinned_window& window, const _region* region) {
    const wchar_t* keep_back = L"플레이되는 음악을 청취자에게 보내고 싶지 않을때 선택하세요";
    const wchar_t* send = L"플레이되는 음악을 방송에 보내고 싶을때 선택하세요";
    window.add_buttons(region, {
                                   {id::cast_off, keep_back, sheet::cast_off},
                                   {id::cast_off_label, keep_back, sheet::cast_off_label},
                                   {id::cast_on, send, sheet::cast_on},
                                   {id::cast_on_label, send, sheet::cast_on_label},
                               });
}

} // namespace

mini_layout::mini_layout() {
    declare(elements_, mini_element::scroll_track, mini_element::scroll_thumb);
    declare(rects_, mini_rect::list, mini_rect::options_extent);
}

std::unique_ptr<skinned_window> mini_layout::build(int type, const skin_params& params) {
    const RECT& design = design_rects_[type] = params.show_panel ? sheet::design_with_options : sheet::design;
    auto window = std::make_unique<skinned_window>(params.hwnd, true);
    const _region* region = window->add_sheet(skin_sheet::mini_player, design);
    add_upper_pieces(*window);
    add_bottom_pieces(*window, params.show_panel);
    window->create_resize_skin(colour_key, design);
    add_buttons(*window, region, params.show_panel);
    if (params.show_panel)
        add_broadcast_options(*window, region);

    const dib& tile = elements_[mini_element::scroll_tile] = region->image->copy(sheet::scroll_tile);
    elements_[mini_element::scroll_track] = tile.tiled(tile.get_width(), height_of(sheet::scroll_track));
    elements_[mini_element::scroll_thumb] = region->image->copy(sheet::scroll_thumb);
    rects_[mini_rect::list] = rects_[mini_rect::colour_sample] = sheet::list;
    rects_[mini_rect::scroll_track] = sheet::scroll_track;
    rects_[mini_rect::seek] = sheet::seek;
    rects_[mini_rect::volume] = sheet::volume;
    rects_[mini_rect::options_extent] = sheet::options_extent;
    return window;
}
