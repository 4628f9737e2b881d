#include "common/ui/dib.h"

#include "common/ui/window.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr unsigned largest_palette_bits = 8;

struct bitmap_description {
    BITMAPINFOHEADER header;
    RGBQUAD palette[1 << largest_palette_bits];
};

bitmap_description describe(int width, int height, unsigned bit_count) {
    bitmap_description description{.header = {.biSize = sizeof(BITMAPINFOHEADER),
                                              .biWidth = width,
                                              .biHeight = height,
                                              .biPlanes = 1,
                                              .biBitCount = static_cast<WORD>(bit_count),
                                              .biCompression = BI_RGB}};
    const int greys = bit_count >= 1 && bit_count <= largest_palette_bits ? 1 << bit_count : 0;
    for (int i = 0; i < greys; ++i) {
        const auto level = static_cast<BYTE>(i * 255 / (greys - 1));
        description.palette[i] = {level, level, level, 0};
    }
    return description;
}

TRIVERTEX vertex_at(LONG x, LONG y, COLORREF colour) {
    auto widened = [](BYTE channel) { return static_cast<COLOR16>(channel * 65535 / 255); };
    return {x, y, widened(GetRValue(colour)), widened(GetGValue(colour)), widened(GetBValue(colour)), 0};
}

int offset_in_tile(int coordinate, int tile_size) {
    return (coordinate % tile_size + tile_size) % tile_size;
}

bool operator==(const RGBTRIPLE& a, const RGBTRIPLE& b) {
    return a.rgbtBlue == b.rgbtBlue && a.rgbtGreen == b.rgbtGreen && a.rgbtRed == b.rgbtRed;
}

// The pixels of a context that draws straight onto a 24-bit DIB section, with its origin at the bitmap's corner and
// at most a rectangle to clip by. Other contexts are left to GDI.
struct open_rows {
    BYTE* bits;
    int height;
    int stride;
    RECT drawable;

    RGBTRIPLE* row(int y) const {
        return reinterpret_cast<RGBTRIPLE*>(bits + static_cast<ptrdiff_t>(height - 1 - y) * stride);
    }
};

std::optional<open_rows> open_rows_of(HDC target) {
    DIBSECTION section{};
    const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(target, OBJ_BITMAP));
    if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 24 || section.dsBmih.biHeight <= 0 || section.dsBmih.biCompression != BI_RGB)
        return std::nullopt;
    POINT viewport{}, window{};
    RECT clip;
    if (GetMapMode(target) != MM_TEXT || GetGraphicsMode(target) != GM_COMPATIBLE || GetLayout(target) != 0 ||
        !GetViewportOrgEx(target, &viewport) || !GetWindowOrgEx(target, &window) || viewport.x || viewport.y ||
        window.x || window.y)
        return std::nullopt;
    const int clipping = GetClipBox(target, &clip);
    if (clipping != SIMPLEREGION && clipping != NULLREGION)
        return std::nullopt;
    const RECT whole{0, 0, section.dsBm.bmWidth, section.dsBm.bmHeight};
    open_rows rows{static_cast<BYTE*>(section.dsBm.bmBits), section.dsBm.bmHeight, section.dsBm.bmWidthBytes, {}};
    if (clipping == SIMPLEREGION)
        IntersectRect(&rows.drawable, &whole, &clip);
    return rows;
}

} // namespace

dib::dib(int width, int height, COLORREF colour) {
    if (create(width, height))
        fill(colour);
}

dib::dib(dib&& other) noexcept {
    *this = std::move(other);
}

dib& dib::operator=(dib&& other) noexcept {
    if (this != &other) {
        clear();
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        memdc_ = std::exchange(other.memdc_, nullptr);
        bits_ = std::exchange(other.bits_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        bit_count_ = std::exchange(other.bit_count_, 0);
    }
    return *this;
}

dib::~dib() {
    clear();
}

void dib::clear() {
    // The context goes first: a bitmap cannot be deleted while it is selected.
    if (memdc_)
        DeleteDC(std::exchange(memdc_, nullptr));
    if (bitmap_)
        DeleteObject(std::exchange(bitmap_, nullptr));
    bits_ = nullptr;
    width_ = height_ = bit_count_ = 0;
}

bool dib::create(int width, int height, unsigned bit_count) {
    clear();
    if (width <= 0 || height <= 0)
        return false;
    const bitmap_description description = describe(width, height, bit_count);
    memdc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        CreateDIBSection(memdc_, reinterpret_cast<const BITMAPINFO*>(&description), DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!memdc_ || !bitmap_) {
        clear();
        return false;
    }
    SelectObject(memdc_, bitmap_);
    width_ = width;
    height_ = height;
    bit_count_ = bit_count;
    return true;
}

dib dib::copy() const {
    return copy(get_rect());
}

dib dib::copy(const RECT& part) const {
    dib piece(width_of(part), height_of(part), colour_key);
    draw(piece.memdc_, -part.left, -part.top);
    return piece;
}

dib dib::tiled(int width, int height) const {
    dib result(width, height, colour_key);
    draw_tile(result.memdc_, 0, 0, width, height);
    return result;
}

void dib::load_picture_blt(HDC source, int x, int y, int width, int height, DWORD operation) {
    BitBlt(memdc_, 0, 0, width < 0 ? width_ : width, height < 0 ? height_ : height, source, x, y, operation);
}

void dib::draw(HDC target, int x, int y) const {
    if (!empty() && target)
        BitBlt(target, x, y, width_, height_, memdc_, 0, 0, SRCCOPY);
}

void dib::draw_trans(HDC target, int x, int y, COLORREF key) const {
    transparent_blt(target, x, y, width_, height_, 0, 0, key);
}

void dib::transparent_blt(HDC target, int x, int y, int width, int height, int source_x, int source_y,
                          COLORREF key) const {
    // TransparentBlt refuses a source rectangle that reaches outside the bitmap.
    const RECT wanted = rect_at(source_x, source_y, width, height), bounds = get_rect();
    RECT part;
    if (!target || !IntersectRect(&part, &wanted, &bounds))
        return;
    const POINT to{x + part.left - source_x, y + part.top - source_y};
    // A skin draws hundreds of pieces as it is built, and GDI takes some 90 microseconds for each keyed copy.
    const std::optional<open_rows> rows = bit_count_ == 24 ? open_rows_of(target) : std::nullopt;
    if (!rows || rows->bits == bits_) {
        GdiTransparentBlt(target, to.x, to.y, width_of(part), height_of(part), memdc_, part.left, part.top,
                          width_of(part), height_of(part), key);
        return;
    }
    const RECT place = rect_at(to.x, to.y, width_of(part), height_of(part));
    RECT drawn;
    if (!IntersectRect(&drawn, &rows->drawable, &place))
        return;
    const RGBTRIPLE transparent{GetBValue(key), GetGValue(key), GetRValue(key)};
    GdiFlush();
    for (int y_to = drawn.top; y_to < drawn.bottom; ++y_to) {
        const auto* from = reinterpret_cast<const RGBTRIPLE*>(get_row(y_to - to.y + part.top)) + part.left - to.x;
        RGBTRIPLE* into = rows->row(y_to);
        for (int x_to = drawn.left; x_to < drawn.right; ++x_to)
            if (!(from[x_to] == transparent))
                into[x_to] = from[x_to];
    }
}

void dib::draw_tile(HDC target, int x, int y, int width, int height) const {
    if (empty() || !target)
        return;
    for (int top = y; top < y + height;) {
        const int source_y = offset_in_tile(top, height_);
        const int rows = std::min(height_ - source_y, y + height - top);
        for (int left = x; left < x + width;) {
            const int source_x = offset_in_tile(left, width_);
            const int columns = std::min(width_ - source_x, x + width - left);
            BitBlt(target, left, top, columns, rows, memdc_, source_x, source_y, SRCCOPY);
            left += columns;
        }
        top += rows;
    }
}

void dib::draw_text(HDC target, int x, int y, const wchar_t* text, const text_style& style, unsigned format,
                    COLORREF key) {
    draw_text2(target, x, y, text, style, format | DT_NOPREFIX, key);
}

void dib::draw_text2(HDC target, int x, int y, const wchar_t* text, const text_style& style, unsigned format,
                     COLORREF key) {
    if (empty())
        return;
    fill(0);
    load_picture_blt(target, x, y);
    draw_styled_text(memdc_, text, get_rect(), style, format, !contains_colour(key));
    draw_trans(target, x, y, key);
}

bool dib::contains_colour(COLORREF colour) const {
    if (bit_count_ < 24)
        return true;
    const BYTE wanted[] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int y = 0; y < height_; ++y) {
        const BYTE* pixel = get_row(y);
        for (int x = 0; x < width_; ++x, pixel += bit_count_ / 8)
            if (std::equal(std::begin(wanted), std::end(wanted), pixel))
                return true;
    }
    return false;
}

void dib::draw_gradient(HDC target, const RECT& rect, COLORREF from, COLORREF to, bool horizontal) {
    if (IsRectEmpty(&rect))
        return;
    TRIVERTEX corners[] = {vertex_at(rect.left, rect.top, from), vertex_at(rect.right, rect.bottom, to)};
    GRADIENT_RECT mesh{0, 1};
    GdiGradientFill(target, corners, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void dib::draw_gradient2(HDC target, const RECT& rect, COLORREF from, COLORREF to, int percent, bool horizontal) {
    if (IsRectEmpty(&rect))
        return;
    RECT first = rect, second = rect;
    if (horizontal)
        first.right = second.left = std::clamp(rect.right * percent / 100, rect.left, rect.right);
    else
        first.bottom = second.top = std::clamp(rect.bottom * percent / 100, rect.top, rect.bottom);
    draw_gradient(target, first, from, to, horizontal);
    draw_gradient(target, second, to, from, horizontal);
}

void dib::fill_solid_rect(HDC target, const RECT& rect, COLORREF colour) {
    if (IsRectEmpty(&rect))
        return;
    SetBkColor(target, colour);
    ExtTextOutW(target, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void dib::fill(COLORREF colour) {
    fill_solid_rect(memdc_, get_rect(), colour);
}

void* dib::get_dib_section_bits() const {
    GdiFlush();
    return bits_;
}

BYTE* dib::get_row(int y) const {
    return static_cast<BYTE*>(get_dib_section_bits()) + std::ptrdiff_t{height_ - 1 - y} * get_bytes_scanline();
}
