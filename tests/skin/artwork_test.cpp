/*
 * Checks the pictures of the skins, from the drawing script to the pixels on the screen. The first
 * test draws the art again and compares it with the source tree. The others put each form on the
 * fixture's window and examine the canvas that the skin composed: the looks of buttons, the ground
 * under text, the stretched parts, and at last a screenshot against the canvas.
 */
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/skin/skin_fixture.h"

#include <cstring>

namespace {

using artwork = skin_fixture;

// Weighted by how bright each part looks, from 0 to 255: pure green gives 153, pure blue 25.
int brightness(COLORREF colour) {
    return (3 * GetRValue(colour) + 6 * GetGValue(colour) + GetBValue(colour)) / 10;
}

// A single pixel above 80 makes the area not dark, as one below 200 makes it not light. Areas in
// between are neither.
bool is_dark(const dib& picture, const RECT& area) {
    return bounds_of(picture.copy(area), [](COLORREF colour) { return brightness(colour) > 80; }) == RECT{};
}

bool is_light(const dib& picture, const RECT& area) {
    return bounds_of(picture.copy(area), [](COLORREF colour) { return brightness(colour) < 200; }) == RECT{};
}

// An empty picture counts as different, so a strip that could not be copied fails the seam test
// instead of passing it. The length comes from a, so both need the same size and format.
bool differ(const dib& a, const dib& b) {
    return a.empty() || b.empty() ||
           std::memcmp(a.get_dib_section_bits(), b.get_dib_section_bits(), a.get_bytes_scanline() * a.get_height());
}

TEST(artwork_sources, draw_what_is_committed_without_a_fringe_of_the_key) {
    const auto drawn = kit::temp_folder(L"drawn");
    kit::output_of({SOURCE_TREE "/scripts/draw-art", drawn});

    // Headers are compared by their bytes, pictures by their decoded pixels, since the same
    // picture can be packed in different ways. A fringe is a pixel whose red and blue both exceed
    // its green by more than 24, such as (200, 120, 180), without being the pure key. The last
    // line keeps an empty folder from passing, and anything printed before it breaks the match
    // with "True".
    EXPECT_EQ(kit::python(R"(
from pathlib import Path
from PIL import Image
drawn, tree = Path(sys.argv[1]), Path(sys.argv[2])
for path in sorted(drawn.rglob('*.*')):
    committed = tree / path.relative_to(drawn)
    content = Path.read_bytes if path.suffix == '.h' else lambda file: Image.open(file).tobytes()
    if content(path) != content(committed):
        print('stale', committed)
    if path.suffix in ('.png', '.bmp'):
        for _, (red, green, blue) in Image.open(path).getcolors(1 << 16):
            if min(red, blue) > green + 24 and (red, green, blue) != (255, 0, 255):
                print('fringe', committed, red, green, blue)
print(len(list(drawn.rglob('*.png'))) >= 11))",
                          {drawn, SOURCE_TREE}),
              "True");
}

TEST_F(artwork, the_looks_of_a_button_differ) {
    for (const form& wanted : forms)
        for (const skin_control* control : controls_of(put_on(wanted)))
            if (const auto* button = dynamic_cast<const skin_button*>(control)) {
                const dib looks[] = {button->normal_image.copy(), button->over_image.copy(),
                                     button->pressed_image.copy(), button->disabled_image.copy()};
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < i; ++j)
                        EXPECT_TRUE(differ(looks[i], looks[j])) << button->id << ": " << j << " and " << i;
            }
}

TEST_F(artwork, fixed_text_colours_have_a_ground_that_suits_them) {
    // Putting on a form takes off the one before, so each canvas has to be examined before the
    // next put_on.
    const skin& normal = put_on(main);
    for (unsigned id : {main_static::title, main_static::spectrum})
        EXPECT_TRUE(is_dark(normal.get_canvas(), normal.get_static(id)->rect));
    const skin& small = put_on(compact);
    EXPECT_TRUE(is_light(small.get_canvas(), *provider->get_rect(skin_compact_window, main_rect::compact_title)));
    const skin& list = put_on(playlist);
    EXPECT_TRUE(is_light(list.get_canvas(), *provider->get_rect(skin_playlist_window, playlist_rect::list)));
    EXPECT_TRUE(is_dark(list.get_canvas(), rect_at(73, 2, 251, 16)));
    const skin& second = put_on(mini);
    EXPECT_TRUE(is_light(second.get_canvas(), *provider->get_rect(skin_mini_player, mini_rect::list)));
}

TEST_F(artwork, stretched_windows_have_no_seams) {
    // The seam is where the stretched part begins. A y of 0 marks a window that is stretched in
    // width only.
    const std::pair<form, POINT> cases[] = {{compact, {186, 0}}, {playlist, {237, 67}}, {mini_options, {146, 70}}};
    for (const auto& [wanted, seam] : cases) {
        skin& look = put_on(wanted);
        look.refresh_resize_skin({0, 0, 900, seam.y ? 500 : 0}, false);
        const dib& canvas = look.get_canvas();
        // A label that ends within the first strip is drawn over it.
        const int left = seam.x + 12;
        // Each column is compared with the first one, not with its neighbour, so a slow drift
        // shows too. For the compact window, columns 199 to 397 must equal column 198.
        for (int step = 1; step < 200; ++step) {
            ASSERT_FALSE(differ(canvas.copy(rect_at(left, 0, 1, canvas.get_height())),
                                canvas.copy(rect_at(left + step, 0, 1, canvas.get_height()))));
            ASSERT_FALSE(seam.y && differ(canvas.copy(rect_at(0, seam.y - 1, 900, 1)),
                                          canvas.copy(rect_at(0, seam.y + step, 900, 1))));
        }
    }
}

TEST_F(artwork, the_screen_shows_each_window_as_composed_and_none_of_the_key) {
    for (const form& wanted : forms)
        for (int width : {0, 640}) {
            // Width 0 stands for the form's own size, and only resizable types go on to 640.
            skin& look = put_on(wanted);
            if (width && !provider->is_resizable(wanted.type))
                continue;
            if (width)
                look.refresh_resize_skin({0, 0, width, wanted.type == skin_compact_window ? 0 : 320}, true);
            window.show();
            InvalidateRect(window.hwnd, nullptr, FALSE);

            // Painting may lag behind the request, so the comparison is repeated until it holds. A
            // pixel fails it in two cases: the canvas has the key and the screen shows it, or the
            // canvas has another colour and the screen does not show that one.
            EXPECT_TRUE(kit::wait_until([&] {
                const auto shown = kit::screenshot(format_wide(L"skin_%s_%d", wanted.name, width), window.hwnd);
                for (int y = 0; y < shown.height; ++y)
                    for (int x = 0; x < shown.width; ++x)
                        if (const COLORREF composed = look.get_canvas().get_pixel(x, y);
                            (composed == colour_key) == (shown.at(x, y) == composed))
                            return false;
                return true;
            })) << testing::PrintToString(wanted.name);
        }
}

} // namespace
