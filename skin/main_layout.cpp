#include "skin/main_layout.h"

#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "skin/main_panels.h"
#include "skin/sheets.h"

namespace {

using id = main_control;
constexpr auto hidden = button_plan::hidden;
constexpr int full_volume = 1000;
constexpr COLORREF white = RGB(255, 255, 255);

// The controls that both modes have, from either sheet.
template <class Sheet>
void add_common_controls(skinned_window& window, const _region* region, const wchar_t* other_mode,
                         bool volume_on_release) {
    window.add_buttons(region, {
                                   {id::minimize, L"최소화", Sheet::minimize},
                                   {id::switch_mode, other_mode, Sheet::switch_mode},
                                   {id::close, L"닫기", Sheet::close},
                                   {id::playlist, L"재생 목록", Sheet::playlist},
                                   {id::open, L"열기", Sheet::open},
                                   {id::play, L"재생", Sheet::play},
                                   {id::pause, L"일시 정지", Sheet::pause, hidden},
                                   {id::stop, L"정지", Sheet::stop},
                                   {id::previous, L"이전곡", Sheet::previous},
                                   {id::next, L"다음곡", Sheet::next},
                                   {id::record, L"녹음", Sheet::record},
                                   {id::mute, L"음소거", Sheet::mute},
                               });
    auto volume = make_skin_slider(id::volume, L"볼륨", Sheet::volume_track, Sheet::volume, full_volume);
    volume->report_on_release = volume_on_release;
    window.add_control(region, std::move(volume));
}

void add_normal_controls(skinned_window& window, const _region* region) {
    add_common_controls<main_sheet>(window, region, L"미니 모드", false);
    for (unsigned menu = id::first_menu; menu <= id::last_menu; ++menu)
        window.add_buttons(region, {{menu, L"", main_sheet::menus[menu - id::first_menu]}});
    window.add_buttons(region, {
                                   {id::first_play_order, L"전체", main_sheet::play_orders[0]},
                                   {id::first_play_order + 1, L"전체 반복", main_sheet::play_orders[1], hidden},
                                   {id::first_play_order + 2, L"선택곡 반복", main_sheet::play_orders[2], hidden},
                                   {id::first_play_order + 3, L"재생후 정지", main_sheet::play_orders[3], hidden},
                                   {id::first_play_order + 4, L"무작위 재생", main_sheet::play_orders[4], hidden},
                                   {id::library, L"라이브러리", main_sheet::library},
                                   {id::mini_player, L"미니 플레이어", main_sheet::mini_player},
                                   {id::video, L"동영상", main_sheet::video},
                                   {id::broadcast, L"음악 방송하기", main_sheet::broadcast},
                               });

    auto time_display = make_skin_button(id::time_display, L"시간 표시", main_sheet::time_display);
    time_display->hit = main_sheet::time_display_hit;
    window.add_control(region, std::move(time_display));

    auto seek = make_skin_slider(id::seek, L"현재 진행 시간", main_sheet::seek_track, main_sheet::seek, 0);
    seek->report_on_release = true;
    seek->track_src = main_sheet::seek_tile;
    window.add_control(region, std::move(seek));
}

// The statics are progress bars that stay empty: places into which the main window draws.
std::unique_ptr<skin_progress> make_surface(unsigned static_id, const RECT& rect, bool visible = true) {
    auto surface = std::make_unique<skin_progress>();
    surface->id = static_id;
    surface->rect = rect;
    surface->visible = visible;
    surface->empty_colour = colour_key;
    surface->show_text = false;
    return surface;
}

void add_display(skinned_window& window, const _region* region) {
    for (unsigned cell = main_static::first_time_cell; cell <= main_static::last_time_cell; ++cell)
        window.add_static(region, make_surface(cell, main_sheet::time_cells[cell]));
    window.add_static(region, make_surface(main_static::bitrate, main_sheet::bitrate));
    window.add_static(region, make_surface(main_static::sample_rate, main_sheet::sample_rate));
    window.add_static(region, make_surface(main_static::channels, main_sheet::channels));
    window.add_static(region, make_surface(main_static::play_order, main_sheet::play_order));
    window.add_static(region, make_surface(main_static::title, main_sheet::title));

    auto buffering = make_surface(main_static::buffering, main_sheet::title, false);
    buffering->text_colour = white;
    buffering->show_text = true;
    // Filled with the dark green of the seek bar's thumb, rather than with the engine's red-to-blue gradient.
    buffering->bar_src = main_sheet::buffering_fill;
    window.add_static(region, std::move(buffering));

    auto spectrum = make_surface(main_static::spectrum, main_sheet::spectrum, false);
    spectrum->empty_colour = automatic_colour;
    window.add_static(region, std::move(spectrum));

    for (unsigned indicator_id : {main_static::indicator_lit, main_static::indicator_dark}) {
        auto indicator = make_surface(indicator_id, main_sheet::indicator, false);
        indicator->text_colour = white;
        window.add_static(region, std::move(indicator));
    }
    window.get_static(main_static::indicator_lit)->background = region->image->copy(main_sheet::indicator_sign);
}

dib blank_of(const RECT& rect) {
    return dib(width_of(rect), height_of(rect));
}

} // namespace

main_layout::main_layout() {
    declare(elements_, main_element::first_time_digit, main_element::last_speaker);
    declare(rects_, main_rect::compact_design, main_rect::last_speaker);
    declare(rects_, main_rect::speaker_area, main_rect::listener);
}

std::unique_ptr<skinned_window> main_layout::build(int type, const skin_params& params) {
    return type == skin_compact_window ? build_compact(params.hwnd) : build_normal(params);
}

std::unique_ptr<skinned_window> main_layout::build_normal(const skin_params& params) {
    auto window = std::make_unique<skinned_window>(params.hwnd, false);
    RECT& design = design_rects_[skin_main_window] = main_sheet::design;
    const _region* region = window->add_sheet(skin_sheet::main, design);
    const _region* panel = nullptr;
    if (params.show_panel) {
        panel = params.alt_panel ? add_headphone_sheet(*window) : add_equalizer_sheet(*window);
        design.bottom = panel->pos.y + panel->rect.bottom;
    }
    window->create_skin(colour_key, design);

    add_normal_controls(*window, region);
    if (!panel) {
        window->add_buttons(region, {{id::toggle_panel, L"이퀄라이저/Headphone 보기", main_sheet::show_panel}});
    } else if (!params.alt_panel) {
        add_equalizer_controls(*window, panel);
    } else {
        add_headphone_controls(*window, panel);
        cut_elements(main_element::first_speaker, *panel->image, headphone_sheet::speaker_pictures);
        for (int speaker = main_rect::first_speaker; const RECT& place : headphone_sheet::speaker_places)
            rects_[speaker++] = place;
    }
    add_display(*window, region);
    cut_display_elements(*region->image);
    rects_[main_rect::speaker_area] = headphone_sheet::speaker_area;
    rects_[main_rect::listener] = headphone_sheet::listener;
    return window;
}

void main_layout::cut_elements(int first_id, const dib& sheet, std::span<const RECT> sources) {
    for (const RECT& source : sources)
        elements_[first_id++] = sheet.copy(source);
}

void main_layout::cut_display_elements(const dib& sheet) {
    cut_elements(main_element::first_time_digit, sheet, main_sheet::time_characters);
    cut_elements(main_element::first_small_digit, sheet, main_sheet::small_digits);
    cut_elements(main_element::first_channels, sheet, main_sheet::channel_signs);
    cut_elements(main_element::first_play_order, sheet, main_sheet::play_order_signs);
    elements_[main_element::bitrate_scratch] = blank_of(main_sheet::bitrate);
    elements_[main_element::sample_rate_scratch] = blank_of(main_sheet::sample_rate);
    elements_[main_element::title_surface] = blank_of(main_sheet::title);
}

std::unique_ptr<skinned_window> main_layout::build_compact(HWND hwnd) {
    constexpr RECT design = compact_sheet::design, title = compact_sheet::title;
    auto window = std::make_unique<skinned_window>(hwnd, true);
    const _region* region = window->add_sheet(skin_sheet::compact, design);
    window->add_pieces({
        {piece_top_left, {0, 0, 186, 29}},
        {piece_top, {186, 0, 207, 29}},
        {piece_top_right, {207, 0, 347, 29}},
        {piece_left, {}, {0, 0, 6, 29}},
        {piece_centre, {}},
        {piece_right, {}, {340, 0, 347, 29}},
    });
    window->create_resize_skin(colour_key, design);
    add_common_controls<compact_sheet>(*window, region, L"일반모드", true);

    const dib& tile = elements_[main_element::compact_title_tile] =
        window->get_canvas().copy(compact_sheet::title_tile);
    elements_[main_element::title_surface] = tile.tiled(width_of(title), height_of(title));
    rects_[main_rect::compact_title] = title;
    rects_[main_rect::compact_design] = design_rects_[skin_compact_window] = design;
    return window;
}
