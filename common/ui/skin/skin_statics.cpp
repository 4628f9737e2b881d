// A skin's text areas, pictures and progress bars.
#include "common/ui/skin/skin.h"

#include "common/core/text.h"
#include "common/ui/skin/skin_geometry.h"
#include "common/ui/window.h"

#include <algorithm>
#include <cstdint>

namespace {

// Statics and controls number themselves independently, but share one tooltip window.
constexpr UINT_PTR first_static_tool = 0x10000;

constexpr COLORREF gradient_edge = RGB(0, 0, 255);
constexpr COLORREF gradient_ridge = RGB(255, 0, 0);
constexpr int gradient_ridge_percent = 10;

bool is_progress_bar(const skin_static& area) {
    return area.type == static_horizontal_progress || area.type == static_vertical_progress;
}

COLORREF or_else(COLORREF colour, COLORREF fallback) {
    return colour == automatic_colour ? fallback : colour;
}

unsigned format_of(const skin_text& area) {
    const unsigned alignment = area.text_align == align_centre ? DT_CENTER : DT_LEFT;
    if (area.type == static_paragraph)
        return (area.text_align > align_centre ? DT_RIGHT : alignment) | DT_WORDBREAK | DT_END_ELLIPSIS;
    return (area.text_align == align_right    ? DT_RIGHT
            : area.text_align == align_middle ? DT_VCENTER
                                              : alignment) |
           DT_SINGLELINE | DT_END_ELLIPSIS;
}

void draw_text_in(HDC target, const RECT& box, const skin_text& area, unsigned format) {
    dib(width_of(box), height_of(box))
        .draw_text(target, box.left, box.top, area.text.c_str(), area.style_in(area.text_colour), format);
}

void draw_framed_text(HDC target, const skin_progress& box) {
    const unique_brush frame(CreateSolidBrush(box.position));
    FrameRect(target, &box.rect, frame.get());
    RECT inside = box.rect;
    InflateRect(&inside, -1 - box.minimum, -1 - box.maximum);
    draw_text_in(target, inside, box, DT_WORDBREAK);
}

void draw_picture(HDC target, const skin_text& area) {
    dib picture;
    picture.load_from_file(area.text.c_str(), width_of(area.rect), height_of(area.rect), true);
    picture.draw_trans(target, area.rect.left, area.rect.top);
}

// The part of `whole` that the bar has reached; nothing while its range is empty.
int progress_of(const skin_progress& bar, int whole) {
    const std::int64_t range = std::int64_t{bar.maximum} - bar.minimum;
    return range > 0 ? std::clamp<std::int64_t>(std::int64_t{bar.position} - bar.minimum, 0, range) * whole / range : 0;
}

void draw_progress_text(HDC target, const skin_progress& bar, const RECT& part, COLORREF colour) {
    const std::wstring text = bar.text.empty() ? format_wide(L"%d%%", progress_of(bar, 100)) : bar.text;
    text_style style = bar.style_in(or_else(bar.text_colour, colour));
    style.horizontal = bar.type == static_horizontal_progress;
    if (style.colour == colour_key)
        return;
    const int saved = SaveDC(target);
    IntersectClipRect(target, part.left, part.top, part.right, part.bottom);
    draw_styled_text(target, text.c_str(), bar.rect, style, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(target, saved);
}

void draw_progress(HDC target, const skin_progress& bar) {
    if (bar.minimum > bar.maximum)
        return;
    const COLORREF empty_colour = or_else(bar.empty_colour, GetSysColor(COLOR_WINDOW));
    dib face(width_of(bar.rect), height_of(bar.rect), empty_colour);
    RECT filled = face.get_rect(), rest = filled;
    if (bar.type == static_horizontal_progress)
        filled.right = rest.left = progress_of(bar, face.get_width());
    else
        filled.top = rest.bottom = face.get_height() - progress_of(bar, face.get_height());
    if (is_set(bar.bar_src))
        bar.bar_image.draw_tile(face.get_memdc(), filled.left, filled.top, width_of(filled), height_of(filled));
    else
        dib::draw_gradient2(face.get_memdc(), filled, gradient_edge, gradient_ridge, gradient_ridge_percent, false);

    // The text comes after the keyed copy, so that it blends with the background and not with the key.
    const POINT origin{bar.rect.left, bar.rect.top};
    face.draw_trans(target, origin.x, origin.y);
    if (bar.show_text) {
        draw_progress_text(target, bar, moved_by(filled, origin), empty_colour);
        draw_progress_text(target, bar, moved_by(rest, origin), or_else(bar.fill_colour, GetSysColor(COLOR_HIGHLIGHT)));
    }
}

void draw_content(HDC target, const skin_text& area) {
    const auto* bar = dynamic_cast<const skin_progress*>(&area);
    if (area.type == static_line || area.type == static_paragraph)
        draw_text_in(target, area.rect, area, format_of(area));
    else if (area.type == static_picture)
        draw_picture(target, area);
    else if (bar && area.type == static_framed_text)
        draw_framed_text(target, *bar);
    else if (bar && is_progress_bar(area))
        draw_progress(target, *bar);
}

} // namespace

void skin::add_static(const _region* region, std::unique_ptr<skin_static> area) {
    area->background = region->image->copy(area->rect);
    if (auto* bar = dynamic_cast<skin_progress*>(area.get()))
        bar->bar_image = region->image->copy(bar->bar_src);
    area->rect = moved_by(area->rect, region->pos);
    draw_static(*area);
    update_tool(*area);
    statics_.push_back(std::move(area));
}

skin_static* skin::get_static(unsigned id) const {
    const auto found = std::ranges::find(statics_, id, &skin_static::id);
    return found == statics_.end() ? nullptr : found->get();
}

void skin::refresh_static(unsigned id) {
    if (const skin_static* area = get_static(id)) {
        draw_static(*area);
        update_tool(*area);
    }
}

void skin::set_static_visible(unsigned id, bool visible) {
    if (skin_static* area = get_static(id))
        area->visible = visible;
    refresh_static(id);
}

void skin::set_caption(unsigned id, const wchar_t* text) {
    auto* area = dynamic_cast<skin_text*>(get_static(id));
    if (!area)
        return;
    area->text = std::wstring(std::wstring_view(or_empty(text)).substr(0, skin_text::longest_text));
    if (is_progress_bar(*area))
        return;
    if (area->has_tooltip)
        area->tooltip_text = area->text;
    refresh_static(id);
}

const wchar_t* skin::get_caption(unsigned id) const {
    const auto* area = dynamic_cast<const skin_text*>(get_static(id));
    return area ? area->text.c_str() : nullptr;
}

skin_progress* skin::get_progress(unsigned id) const {
    skin_static* area = get_static(id);
    return area && is_progress_bar(*area) ? dynamic_cast<skin_progress*>(area) : nullptr;
}

void skin::set_progress_position(unsigned id, int position) {
    if (skin_progress* bar = get_progress(id); bar && bar->visible) {
        bar->position = std::max(bar->minimum, std::min(position, bar->maximum));
        draw_static(*bar);
    }
}

int skin::get_progress_position(unsigned id) const {
    const skin_progress* bar = get_progress(id);
    return bar ? bar->position : -1;
}

void skin::get_progress_range(unsigned id, int& minimum, int& maximum) const {
    if (const skin_progress* bar = get_progress(id)) {
        minimum = bar->minimum;
        maximum = bar->maximum;
    }
}

void skin::set_progress_range(unsigned id, int minimum, int maximum) {
    if (skin_progress* bar = get_progress(id)) {
        bar->minimum = minimum;
        bar->maximum = maximum;
    }
}

void skin::draw_static(const skin_static& area) {
    area.background.draw_trans(get_dc(), area.rect.left, area.rect.top);
    if (const auto* text = dynamic_cast<const skin_text*>(&area); text && area.visible)
        draw_content(get_dc(), *text);
    invalidate(area.rect);
}

void skin::update_tool(const skin_static& area) {
    const bool shown = area.visible && area.has_tooltip && area.tooltip_text.size() > 1;
    set_tool(first_static_tool + area.id, area.rect, shown ? area.tooltip_text.c_str() : L"");
}
