/*
 * Checks drawing, copying, text and loading of `dib` pictures, and the looks cut from a sheet into
 * a `skin_looks` store. Most tests paint a small picture, draw it on a target of a known colour
 * and compare the bounds of the pixels that changed. Copies with a see-through key are compared
 * byte by byte with those of GDI, and looks with plain copies of the same part. Random pictures
 * use fixed seeds, so a failure repeats.
 */
#include "common/ui/dib.h"

#include "common/core/core.h"
#include "common/ui/control_art.h"
#include "common/ui/skin/skin.h"
#include "tests/common/ui/skin/recording_window.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);

// 40 x 20: red, with a blue bottom-right quarter.
std::wstring picture_file(const std::wstring& name, const char* mode = "RGB") {
    const auto path = kit::temp_path(name);
    // The path and the mode are passed as arguments and not written into the script, so names with
    // any characters need no quoting.
    kit::python("from PIL import Image\n"
                "image = Image.new('RGB', (40, 20), 'red'); image.paste('blue', (20, 10, 40, 20))\n"
                "image.convert(sys.argv[2]).save(sys.argv[1])",
                {path, mode});
    return path;
}

TEST(dib, tiles_from_the_targets_origin_and_stays_inside_the_rectangle) {
    dib tile(10, 10, red), target(50, 20, white);
    // The blue left column marks where each tile begins.
    dib::fill_solid_rect(tile.get_memdc(), {0, 0, 1, 10}, blue);

    tile.draw_tile(target.get_memdc(), 15, 3, 20, 10);
    dib().draw_tile(target.get_memdc(), 0, 0, 50, 20);

    EXPECT_EQ(bounds_of(target, [](COLORREF pixel) { return pixel != white; }), (RECT{15, 3, 35, 13}));
    // Tiles start at multiples of 10 of the target, not at the rectangle's left edge of 15. The
    // blue columns therefore fall on x = 20 and x = 30, and the right bound is 31.
    EXPECT_EQ(bounds_of_colour(target, blue), (RECT{20, 3, 31, 13}));
}

TEST(dib, the_key_and_what_lies_outside_the_source_are_see_through) {
    dib image(10, 10, colour_key), target(30, 30, white);
    dib::fill_solid_rect(image.get_memdc(), {6, 7, 10, 10}, red);

    // Reading starts at (5, 5) and drawing at (1, 1), so red moves by -4: from {6, 7, 10, 10} to
    // {2, 3, 6, 6}. The 20 x 20 asked for reach beyond the 10 x 10 source.
    image.transparent_blt(target.get_memdc(), 1, 1, 20, 20, 5, 5);
    // The copy starts 2 pixels outside the image on both axes, which moves red to {8, 9, 12, 12}.
    // The added border must not show.
    image.copy({-2, -2, 20, 20}).draw_trans(target.get_memdc(), 10, 10);

    EXPECT_EQ(bounds_of(target, [](COLORREF pixel) { return pixel != white && pixel != red; }), RECT{});
    EXPECT_EQ(bounds_of_colour(target.copy({0, 0, 10, 10}), red), (RECT{2, 3, 6, 6}));
    EXPECT_EQ(bounds_of_colour(target.copy({10, 10, 30, 30}), red), (RECT{8, 9, 12, 12}));
}

TEST(dib, keyed_copies_are_those_of_gdi_also_where_the_target_clips) {
    std::mt19937 random(7);
    // About one pixel in `keyed_in` gets the fixed colour, the others random ones. The image is
    // painted with 3 for many holes, the targets with 1000 for few.
    const auto paint = [&](dib& picture, int keyed_in) {
        for (int y = 0; y < picture.get_height(); ++y)
            for (int x = 0; x < picture.get_width(); ++x)
                reinterpret_cast<RGBTRIPLE*>(picture.get_row(y))[x] =
                    random() % keyed_in ? RGBTRIPLE{BYTE(random()), BYTE(random()), BYTE(random())}
                                        : RGBTRIPLE{0xFF, 0x00, 0xFF};
    };
    dib image(23, 17);
    paint(image, 3);
    // The places cover a copy wholly inside, one over the top left corner, one over the bottom
    // right (30 + 20 is past 40), and one wholly outside.
    for (const POINT at : {POINT{0, 0}, {5, 3}, {-4, -6}, {30, 20}, {41, 0}})
        for (const bool clipped : {false, true}) {
            dib ours(40, 30), gdis(40, 30);
            paint(ours, 1000);
            // Both targets must start from the same pixels, as those left uncovered by the copy
            // are compared too.
            gdis = ours.copy();
            if (clipped)
                for (const dib* target : {&ours, &gdis})
                    IntersectClipRect(target->get_memdc(), 3, 2, 30, 25);

            image.transparent_blt(ours.get_memdc(), at.x, at.y, 20, 15, 2, 1);
            // The part read, 20 x 15 from (2, 1), ends at (22, 16) and so stays inside the 23 x 17
            // image.
            GdiTransparentBlt(gdis.get_memdc(), at.x, at.y, 20, 15, image.get_memdc(), 2, 1, 20, 15, colour_key);

            for (int y = 0; y < 30; ++y)
                ASSERT_EQ(std::memcmp(ours.get_row(y), gdis.get_row(y), 40 * 3), 0)
                    << at.x << "," << at.y << (clipped ? " clipped" : "") << ", row " << y;
        }
}

// The store grows several times over these cuts, wider as well as taller, and each look must still be its part.
TEST(skin_looks, each_look_draws_as_a_copy_of_its_part_after_the_store_has_grown) {
    std::mt19937 random(11);
    dib sheet(700, 90);
    for (int y = 0; y < sheet.get_height(); ++y)
        for (int x = 0; x < sheet.get_width(); ++x)
            reinterpret_cast<RGBTRIPLE*>(sheet.get_row(y))[x] = {BYTE(random()), BYTE(random()), BYTE(random())};
    // The first two parts overhang the sheet at opposite corners, and the third is 610 pixels
    // wide, far wider than the random ones that follow.
    std::vector<RECT> parts{{-3, -2, 12, 9}, {690, 80, 710, 100}, {10, 0, 620, 4}};
    for (int i = 0; i < 200; ++i) {
        const int left = random() % 680, top = random() % 80;
        parts.push_back(rect_at(left, top, 1 + random() % 40, 1 + random() % 30));
    }

    skin_looks store;
    std::vector<skin_look> looks;
    // All looks are cut before one is drawn, so the early ones have to survive each growth of the
    // store.
    for (const RECT& part : parts)
        looks.push_back(store.cut(sheet, part));

    // Left equals right, so there is nothing to cut and the look is empty.
    EXPECT_TRUE(store.cut(sheet, {5, 5, 5, 20}).empty());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const dib expected = sheet.copy(parts[i]), drawn = looks[i].copy();
        ASSERT_EQ(drawn.get_width(), expected.get_width()) << i;
        ASSERT_EQ(drawn.get_height(), expected.get_height()) << i;
        // Only width * 3 bytes of a row are pixels. The padding that may follow is not compared.
        for (int y = 0; y < expected.get_height(); ++y)
            ASSERT_EQ(std::memcmp(drawn.get_row(y), expected.get_row(y), expected.get_width() * 3), 0)
                << "look " << i << ", row " << y;
    }
}

TEST(dib, text_leaves_no_fringe_of_the_key) {
    // The text is drawn once on plain green and once on the key colour itself.
    for (COLORREF ground : {RGB(0, 64, 0), colour_key}) {
        dib target(120, 30, ground);
        dib(120, 30).draw_text(target.get_memdc(), 0, 0, L"한글 & Text", {.colour = RGB(0, 255, 0), .points = 14},
                               DT_LEFT);

        EXPECT_GT(width_of(bounds_of_colour(target, RGB(0, 255, 0))), 60);
        // Text and plain ground have no red or blue, so a pixel with either that is not the key
        // itself must come from an edge mixed with the key.
        EXPECT_EQ(bounds_of(target, [](COLORREF c) { return c != colour_key && (GetRValue(c) || GetBValue(c)); }),
                  RECT{});
    }
}

TEST(dib, turned_text_runs_upwards_within_its_box) {
    dib target(40, 120, white);
    dib(40, 120).draw_text(target.get_memdc(), 0, 0, L"MMMMMM", {.horizontal = false}, DT_CENTER | DT_VCENTER);

    const RECT ink = bounds_of(target, [](COLORREF pixel) { return pixel != white; });
    EXPECT_GT(height_of(ink), 3 * width_of(ink));
    // For centred ink the two edges add up to the box's height, so 6 on the sum allows the centre
    // to be 3 pixels off.
    EXPECT_NEAR(ink.top + ink.bottom, 120, 6);
    EXPECT_NEAR(ink.left + ink.right, 40, 6);
}

TEST(dib, a_double_gradient_peaks_at_its_split) {
    dib target(200, 4);
    dib::draw_gradient2(target.get_memdc(), target.get_rect(), blue, red, 25, true);

    // The split at 25 percent of 200 pixels puts pure red at x = 50. Halfway up (25) and halfway
    // down (125, midway from 50 to 200) are both about 127.
    for (auto [x, redness] : {std::pair{0, 0}, {25, 127}, {50, 255}, {125, 127}, {199, 0}})
        EXPECT_NEAR(GetRValue(target.get_pixel(x, 2)), redness, 6) << x;
}

TEST(dib, loads_pictures_the_right_way_up_from_any_path) {
    // The names mix Korean with a character that takes two UTF-16 units, so a loader that goes
    // through a narrow code page would miss the files.
    const auto bmp = picture_file(L"그림 🎵.bmp"), gif = picture_file(L"그림 🎵.gif");
    const std::unique_ptr<dib> loaded[] = {
        skin::load_bitmap_from_file(bmp.c_str()),
        skin::load_bitmap_from_file(picture_file(L"palette.bmp", "P").c_str()),
        skin::load_picture_from_file(gif.c_str()),
        skin::load_png_from_file(picture_file(L"그림 🎵.png", "RGBA").c_str()),
        skin::load_png_from_file(picture_file(L"opaque.png").c_str()),
        skin::load_png_from_file(picture_file(L"palette.png", "P").c_str()),
    };
    for (const auto& image : loaded) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->get_rect(), (RECT{0, 0, 40, 20}));
        // Blue lies in one corner only, so a picture loaded upside down or mirrored would have
        // other bounds.
        EXPECT_EQ(bounds_of_colour(*image, blue), (RECT{20, 10, 40, 20}));
    }

    dib sized;
    ASSERT_TRUE(sized.load_from_file(bmp.c_str(), 100, 50, false));
    // Without stretching the picture keeps its 40 x 20 pixels, although 100 x 50 was asked for.
    EXPECT_EQ(bounds_of_colour(sized, red), (RECT{0, 0, 40, 20}));
    ASSERT_TRUE(sized.load_from_file(bmp.c_str(), 100, 50, true));
    EXPECT_EQ(sized.get_pixel(99, 49), blue);

    const kit::loaded_libraries libraries;
    // Has to be alive while the bitmap is loaded, as it names the module whose resources are
    // searched.
    const resource_scope toolkit(core::get_common_instance());
    EXPECT_EQ(skin::load_bitmap_resource(bitmap_button_normal)->get_rect(), (RECT{0, 0, 34, 19}));
}

TEST(dib, a_missing_or_damaged_image_leaves_nothing) {
    const std::string png = kit::read_file(picture_file(L"whole.png"));
    // The four cases are an empty path, a missing file, a file that is no picture, and a PNG cut
    // off halfway.
    for (const auto& path : {std::wstring(), kit::temp_path(L"missing"), kit::temp_file(L"text", "no picture"),
                             kit::temp_file(L"cut.png", png.substr(0, png.size() / 2))}) {
        // Starts with a picture of its own, so the test also shows that a failed load drops the
        // old one.
        dib image(5, 5);
        EXPECT_FALSE(image.create_from_file(path.c_str()));
        EXPECT_TRUE(image.empty());
        EXPECT_FALSE(skin::load_png_from_file(path.c_str()));
    }
    EXPECT_FALSE(dib().load_from_file(kit::temp_path(L"text").c_str()));
    EXPECT_FALSE(skin::load_png_resource(L"PNG", 999));
    // A missing bitmap gives an empty `dib`, while a missing PNG gives a null pointer, so callers
    // have to test the two differently.
    EXPECT_TRUE(skin::load_bitmap_resource(999)->empty());
}

} // namespace
