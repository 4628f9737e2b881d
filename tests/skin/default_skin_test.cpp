/*
 * Checks the skin provider with its real skins: sizes and controls, the messages that controls
 * send to their window, resizing, shared elements, dialog frames and handles. Each test puts forms
 * on the fixture's recording window, moves the mouse over it as a user would, and compares the
 * recorded messages or the canvas with what is expected. Dialog skins are made and destroyed by
 * the tests themselves, because the fixture takes off only the window skins.
 */
#include "tests/kit/screenshot.h"
#include "tests/skin/skin_fixture.h"

#include <cstring>
#include <set>

namespace {

using testing::ElementsAre;
using default_skin = skin_fixture;

// Both ends of a range are included: {{0, 2}, {13, 13}} gives 0, 1, 2 and 13.
std::set<unsigned> ids(std::initializer_list<std::pair<unsigned, unsigned>> ranges) {
    std::set<unsigned> all;
    for (auto [first, last] : ranges)
        for (unsigned id = first; id <= last; ++id)
            all.insert(id);
    return all;
}

// The sizes are compared first, so that memcmp gets a length that suits both.
bool same_picture(const dib& a, const dib& b) {
    return a.get_rect() == b.get_rect() &&
           !std::memcmp(a.get_dib_section_bits(), b.get_dib_section_bits(), a.get_bytes_scanline() * a.get_height());
}

// Wine's GetGuiResources answers 0, so every slot of the two handle tables is asked whether it is in use.
std::pair<int, int> gdi_objects_and_windows() {
    int objects = 0, windows = 0;
    for (UINT_PTR slot = 1; slot <= 0xFFFF; ++slot) {
        DWORD process = 0;
        objects += GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0;
        // A slot that is not asked leaves process at 0, which is never the id of this process.
        if (slot % 2 == 0 && slot < 0x4000)
            GetWindowThreadProcessId(reinterpret_cast<HWND>(slot), &process);
        windows += process == GetCurrentProcessId();
    }
    return {objects, windows};
}

TEST_F(default_skin, each_form_has_its_size_and_its_controls) {
    // The second case asks for the other panel without showing a panel, and must look just like
    // main.
    const std::tuple<form, SIZE, std::set<unsigned>> cases[] = {
        {main, {347, 165}, ids({{0, 29}})},
        {{L"no panel to alter", skin_main_window, false, true}, {347, 165}, ids({{0, 29}})},
        {equalizer, {347, 291}, ids({{0, 33}, {37, 38}, {40, 53}})},
        {headphone, {347, 291}, ids({{0, 29}, {34, 37}, {39, 42}, {54, 56}})},
        {compact, {347, 29}, ids({{0, 2}, {13, 13}, {18, 24}, {26, 26}, {28, 28}})},
        {playlist, {347, 160}, ids({{201, 209}})},
        {mini, {327, 169}, ids({{101, 106}, {112, 118}})},
        {mini_options, {327, 187}, ids({{101, 106}, {108, 118}})},
    };
    for (const auto& [wanted, size, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(wanted.name));
        std::set<unsigned> found;
        for (const skin_control* control : controls_of(put_on(wanted)))
            found.insert(control->id);

        EXPECT_EQ(found, expected);
        EXPECT_EQ(client_rect_of(window.hwnd), rect_at(0, 0, size.cx, size.cy));
        EXPECT_EQ(*provider->get_window_rect(wanted.type), client_rect_of(window.hwnd));
        EXPECT_EQ(provider->is_resizable(wanted.type), wanted.type != skin_main_window);
    }
}

TEST_F(default_skin, every_visible_button_answers_a_click_in_its_middle) {
    for (const form& wanted : forms) {
        const skin& look = put_on(wanted);
        window.show();
        for (const skin_control* control : controls_of(look)) {
            // The main window's forms with a panel repeat the controls of the plain one above it,
            // which main has already clicked. The seek control tells these forms from
            // mini_options, which also shows a panel but has controls of its own.
            const bool seen_before =
                wanted.show_panel && look.get_control(main_control::seek) && control->hit.top < 155;
            if (control->type != control_button || !control->visible || seen_before)
                continue;
            const RECT& hit = control->hit;
            const POINT middle = window.at((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2);
            // Leaving the last button first keeps its tip from coming up at the moment of the click.
            kit::move_mouse(middle);
            kit::click(middle);
            // The click is over when its message has come and the button has let go of the mouse.
            // The messages pumped after that would bring any further command to light, and Each
            // would refuse it.
            ASSERT_TRUE(kit::wait_until([&] { return !window.messages.empty() && !GetCapture(); })) << control->id;
            kit::pump_messages();
            EXPECT_THAT(window.take(1), testing::Each(command(control->id)));
        }
    }
}

TEST_F(default_skin, only_the_normal_windows_volume_reports_while_it_moves) {
    put_on(main);
    window.show();
    kit::drag(window.at(230, 137), window.at(330, 137));
    EXPECT_TRUE(kit::wait_until([] { return !GetCapture(); }));
    // The reports sent on the way are allowed here and only the one at the end of the range is
    // asked for. The compact window below must send that one alone.
    EXPECT_THAT(window.take(2), testing::Contains(scrolled(WM_HSCROLL, main_control::volume, 1000)));

    put_on(compact);
    window.show();
    window.messages.clear();
    kit::drag(window.at(249, 16), window.at(330, 16));
    EXPECT_THAT(window.take(1), ElementsAre(scrolled(WM_HSCROLL, main_control::volume, 1000)));
}

TEST_F(default_skin, controls_follow_a_window_that_the_user_resizes) {
    // Each case drags the grip from one point to another and lists, by control id, where the top
    // left corner of the hit area must then be. The compact window grows by 104 pixels in width,
    // the playlist by 55 and 35, mini_options by 105 and 69.
    const struct {
        const form& wanted;
        POINT grip, released;
        std::vector<std::pair<unsigned, POINT>> corners;
    } cases[] = {
        {compact, {343, 20}, {447, 90}, {{2, {431, 4}}, {28, {343, 12}}, {24, {128, 6}}}},
        {playlist, {342, 155}, {397, 190}, {{208, {366, 29}}, {207, {366, 147}}, {202, {20, 169}}, {209, {12, 4}}}},
        {mini_options,
         {322, 158},
         {427, 227},
         {{112, {414, 5}}, {101, {212, 189}}, {108, {310, 207}}, {110, {70, 207}}}},
    };
    for (const auto& one : cases) {
        const skin& look = put_on(one.wanted);
        window.show();

        kit::drag(window.at(one.grip.x, one.grip.y), window.at(one.released.x, one.released.y));

        window.take(1);
        for (auto [id, corner] : one.corners) {
            const RECT& hit = look.get_control(id)->hit;
            EXPECT_EQ(std::pair(hit.left, hit.top), std::pair(corner.x, corner.y)) << id;
        }
    }
}

TEST_F(default_skin, elements_outlive_their_skin_and_both_main_modes_share_them) {
    // No main skin has been made yet, so the rectangle is still empty.
    EXPECT_EQ(*provider->get_rect(skin_main_window, main_rect::first_speaker), RECT{});
    put_on(headphone);
    // The temporary window ends with this statement, and only the value of its handle is passed
    // on.
    const skin_params elsewhere{recording_window().hwnd};
    provider->create_skin(skin_compact_window, &elsewhere);
    // Making the compact skin elsewhere has taken the main skin off this window.
    EXPECT_FALSE(GetPropW(window.hwnd, L"SKIN_OBJECT"));
    put_on(playlist);
    put_on(mini);
    take_off();

    // Type, id, width and height. By now every skin is off, yet the elements and rectangles still
    // have to be there.
    const std::tuple<int, int, int, int> sizes[] = {
        {0, 9, 10, 31},   {0, 10, 6, 31},  {0, 11, 4, 10},  {0, 12, 2, 10}, {0, 21, 21, 10}, {0, 22, 15, 10},
        {0, 28, 39, 11},  {0, 33, 22, 13}, {0, 34, 50, 11}, {1, 35, 1, 11}, {1, 38, 17, 20}, {1, 41, 19, 14},
        {3, 101, 10, 81}, {3, 102, 10, 2}, {3, 103, 8, 17}, {4, 0, 10, 59}, {4, 1, 10, 2},   {4, 2, 8, 17},
    };
    for (auto [type, id, width, height] : sizes)
        EXPECT_EQ(provider->get_element(type, id)->get_rect(), rect_at(0, 0, width, height)) << type << ' ' << id;
    EXPECT_EQ(*provider->get_rect(1, 36), (RECT{290, 167, 314, 191}));
    EXPECT_EQ(*provider->get_rect(3, 102), (RECT{316, 36, 326, 117}));
    EXPECT_EQ(*provider->get_rect(4, 1), (RECT{298, 39, 307, 98}));
    EXPECT_EQ(*provider->get_rect(4, 5), (RECT{0, 169, 0, 187}));

    // Unknown ids and the unused type 2 are answered with null or false.
    EXPECT_FALSE(provider->get_element(0, 42) || provider->get_element(4, 3) || provider->get_rect(3, 100));
    EXPECT_FALSE(provider->has_window_type(2) || provider->create_skin(2, &elsewhere) || provider->get_window_rect(2));
}

TEST_F(default_skin, a_dialog_frame_fits_its_dialog_and_closes_it) {
    recording_window small(700, 200);
    skin* first = provider->create_dialog_skin(small.hwnd, {0, 0, 100, 50}, L"작은 창", false);
    skin* frame = provider->create_dialog_skin(window.hwnd, {0, 0, 400, 300}, L"재생 대기열", true);
    // The frame comes out much wider than the 100 pixels asked for.
    EXPECT_EQ(client_rect_of(small.hwnd), (RECT{0, 0, 297, 96}));
    EXPECT_FALSE(first->get_control(dialog_frame_control::minimize));
    provider->destroy_dialog_skin(first);
    // The skin is already destroyed: the provider has to ignore the call instead of drawing with
    // it.
    provider->draw_caption(first, small.hwnd, L"사라진 창");
    window.show();

    kit::click(window.at(365, 10));
    kit::click(window.at(386, 10));

    EXPECT_THAT(window.take(2), ElementsAre(command(503), command(IDCANCEL)));
    EXPECT_EQ(kit::screenshot(L"skin_dialog_frame", window.hwnd).at(200, 150), provider->get_back_colour());
    provider->destroy_dialog_skin(frame);
}

TEST_F(default_skin, a_new_caption_leaves_no_trace_of_the_old) {
    skin* frame = provider->create_dialog_skin(window.hwnd, {0, 0, 400, 300}, L"찾기", true);
    window.show();
    const dib at_first = frame->get_canvas().copy();

    const std::wstring endless(300, L'가');
    // The long caption is cut off: what it repaints ends at 379, short of the closing button,
    // which the test above clicks at 386 in a frame of the same size.
    EXPECT_EQ(window.invalidated_by([&] { provider->draw_caption(frame, window.hwnd, endless.c_str()); }).right, 379);
    EXPECT_FALSE(same_picture(frame->get_canvas(), at_first));
    provider->draw_caption(frame, window.hwnd, L"찾기");

    EXPECT_TRUE(same_picture(frame->get_canvas(), at_first));
    provider->destroy_dialog_skin(frame);
}

TEST_F(default_skin, building_every_skin_200_times_leaks_no_handle) {
    auto build_all = [&] {
        // The tips are made when first asked for, as the pointer would.
        for (const form& wanted : forms)
            put_on(wanted).get_tooltip();
        take_off();
        provider->destroy_dialog_skin(provider->create_dialog_skin(window.hwnd, {0, 0, 400, 300}, L"제목", true));
    };
    // One round comes before the count, so that whatever is made once and kept is already in it.
    build_all();
    const auto before = gdi_objects_and_windows();
    put_on(main).get_tooltip();
    const auto while_skinned = gdi_objects_and_windows();
    // Shows that the count does notice a skin. Otherwise the equality at the end would prove
    // nothing.
    ASSERT_GT(while_skinned.first, before.first);
    ASSERT_GT(while_skinned.second, before.second);

    // Seven forms and a dialog frame a round make 1400 window skins and 200 frames, so even one
    // handle lost in a round would show.
    for (int round = 0; round < 200; ++round)
        build_all();

    EXPECT_EQ(gdi_objects_and_windows(), before);
}

} // namespace
