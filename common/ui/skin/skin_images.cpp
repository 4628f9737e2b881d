// The skin's image loaders.
#include "common/ui/skin/skin.h"

#include "common/core/files.h"
#include "common/core/text.h"
#include "common/ui/resource_bytes.h"

#include <png.h>

namespace {

// Keeps `png.width * png.height` within 32 bits: at the limit, 8192 x 8192 gives 67,108,864
// pixels.
constexpr png_uint_32 longest_side = 8192;
constexpr BYTE half_opaque = 128;

std::unique_ptr<dib> decode_png(std::string_view bytes) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return nullptr;
    // Frees libpng's read state on every return from here on, including the early ones.
    const std::unique_ptr<png_image, void (*)(png_image*)> reading(&png, png_image_free);
    auto image = std::make_unique<dib>();
    if (png.width > longest_side || png.height > longest_side || !image->create(png.width, png.height))
        return nullptr;

    // An opaque picture, such as each of the skin's own sheets, goes straight into the bitmap's rows.
    if (!(png.format & PNG_FORMAT_FLAG_ALPHA)) {
        png.format = PNG_FORMAT_BGR;
        // The negative stride makes libpng put the picture's top row last in memory, the order of
        // a bottom-up bitmap. libpng counts the stride in components, which are single bytes in
        // this format.
        const auto stride = -static_cast<png_int_32>(image->get_bytes_scanline());
        return png_image_finish_read(&png, nullptr, image->get_dib_section_bits(), stride, nullptr) ? std::move(image)
                                                                                                    : nullptr;
    }
    // Nothing is blended. A pixel with alpha 127 becomes the key colour and so counts as
    // transparent, while one with alpha 128 keeps its colour at full strength.
    png.format = PNG_FORMAT_BGRA;
    std::vector<RGBQUAD> pixels(png.width * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
        return nullptr;
    // RGBTRIPLE stores blue first, hence the reversed order of the getters.
    constexpr RGBTRIPLE key{GetBValue(colour_key), GetGValue(colour_key), GetRValue(colour_key)};
    const RGBQUAD* from = pixels.data();
    for (int y = 0; y < image->get_height(); ++y) {
        auto* row = reinterpret_cast<RGBTRIPLE*>(image->get_row(y));
        for (int x = 0; x < image->get_width(); ++x, ++from)
            row[x] = from->rgbReserved < half_opaque ? key : RGBTRIPLE{from->rgbBlue, from->rgbGreen, from->rgbRed};
    }
    return image;
}

// What `load` returns is not looked at, so the caller receives a bitmap object even after a failed
// load. decode_png, by contrast, returns null on failure.
template <class Load>
std::unique_ptr<dib> loaded_by(Load load) {
    auto image = std::make_unique<dib>();
    load(*image);
    return image;
}

} // namespace

std::unique_ptr<dib> skin::load_png_resource(const wchar_t* type, DWORD id) {
    return decode_png(resource_bytes(type, MAKEINTRESOURCEW(id)));
}

std::unique_ptr<dib> skin::load_png_from_file(const wchar_t* path) {
    return decode_png(read_file(or_empty(path)).value_or(""));
}

std::unique_ptr<dib> skin::load_bitmap_from_file(const wchar_t* path) {
    return loaded_by([&](dib& image) { image.create_from_file(path); });
}

std::unique_ptr<dib> skin::load_bitmap_resource(DWORD id) {
    return loaded_by([&](dib& image) { image.create_from_resource(id); });
}

std::unique_ptr<dib> skin::load_picture_from_file(const wchar_t* path) {
    return loaded_by([&](dib& image) { image.load_from_file(path); });
}

std::unique_ptr<dib> skin::load_picture_resource(const wchar_t* type, DWORD id) {
    return loaded_by([&](dib& image) { image.load_from_resource(type, MAKEINTRESOURCEW(id)); });
}
