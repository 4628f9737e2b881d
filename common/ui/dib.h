// A bitmap in memory with a device context of its own, and the drawing that skins and controls are made of.
// UI thread only. An empty dib has the size 0 x 0 and draws nothing.
#pragma once

#include "common/export.h"
#include "common/ui/text_style.h"

#include <string_view>

// Magenta: wherever an image has this colour, what lies behind it shows.
inline constexpr COLORREF colour_key = 0xFF00FF;

class VUMO_API dib {
public:
    dib() = default;
    // 24 bits per pixel, filled with one colour.
    dib(int width, int height, COLORREF fill = 0);
    dib(dib&& other) noexcept;
    dib& operator=(dib&& other) noexcept;
    virtual ~dib();

    // Each of these first clears the bitmap, and leaves it empty when it fails. Resources come from
    // core::get_instance.
    bool create(int width, int height, unsigned bit_count = 24);
    bool create_from_file(const wchar_t* bmp_path);
    bool create_from_resource(unsigned bitmap_id);
    // BMP, JPEG or GIF. With a size, the picture is stretched to it or else lies in the top-left corner.
    bool load_from_file(const wchar_t* path);
    bool load_from_file(const wchar_t* path, int width, int height, bool stretch);
    bool load_from_resource(const wchar_t* type, const wchar_t* name);
    bool load_from_resource(const wchar_t* type, const wchar_t* name, int width, int height, bool stretch);
    void clear();

    // 24-bit copies. What `part` covers outside this bitmap becomes `colour_key`.
    dib copy() const;
    dib copy(const RECT& part) const;
    dib tiled(int width, int height) const;

    // Copies from `source` at (x, y) to this bitmap's origin. A negative size stands for this bitmap's own.
    void load_picture_blt(HDC source, int x, int y, int width = -1, int height = -1, DWORD operation = SRCCOPY);

    void draw(HDC target, int x, int y) const;
    void draw_trans(HDC target, int x, int y, COLORREF key = colour_key) const;
    void transparent_blt(HDC target, int x, int y, int width, int height, int source_x, int source_y,
                         COLORREF key = colour_key) const;
    // The tiles are aligned to the target's origin, not to the rectangle.
    void draw_tile(HDC target, int x, int y, int width, int height) const;

    // Draws text on `target` in a box of this bitmap's size at (x, y), using the bitmap as scratch. The text blends
    // with what is there, so erase the box before drawing into it again. Where the box holds `key` the text gets hard
    // edges, which leave no fringe. `format` is DrawText's; draw_text adds DT_NOPREFIX.
    void draw_text(HDC target, int x, int y, const wchar_t* text, const text_style& style, unsigned format,
                   COLORREF key = colour_key);
    void draw_text2(HDC target, int x, int y, const wchar_t* text, const text_style& style, unsigned format,
                    COLORREF key = colour_key);

    static void draw_gradient(HDC target, const RECT& rect, COLORREF from, COLORREF to, bool horizontal);
    // `from` at both ends, and `to` at `percent` of the rectangle's right (or bottom) coordinate.
    static void draw_gradient2(HDC target, const RECT& rect, COLORREF from, COLORREF to, int percent, bool horizontal);
    static void fill_solid_rect(HDC target, const RECT& rect, COLORREF colour);
    void fill(COLORREF colour);

    bool empty() const { return !bitmap_; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    RECT get_rect() const { return {0, 0, width_, height_}; }
    unsigned get_bitcount() const { return bit_count_; }
    int get_bytes_scanline() const { return (width_ * static_cast<int>(bit_count_) + 31) / 32 * 4; }
    HDC get_memdc() const { return memdc_; }
    HBITMAP get_handle() const { return bitmap_; }
    COLORREF get_pixel(int x, int y) const { return GetPixel(memdc_, x, y); }
    // The rows, from the bottom one up.
    void* get_dib_section_bits() const;
    // Row `y`, counted from the top. At 24 bits its pixels are blue, green, red.
    BYTE* get_row(int y) const;

private:
    bool take_copy_of(HANDLE loaded_bitmap);
    bool decode(std::string_view bytes, const SIZE* size, bool stretch);
    bool contains_colour(COLORREF colour) const;

    HBITMAP bitmap_ = nullptr;
    HDC memdc_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned bit_count_ = 0;
};
