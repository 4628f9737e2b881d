/*
 * Puts buttons and a progress bar through real pointer and key input or direct messages, and
 * judges the result by pixels, by the ids the dialog collected in clicks and by counts of server
 * requests. The fixture opens a fresh gallery for a test, so no clicks carry over from an earlier
 * one. Input is handled some time after it is sent, so the tests wait for a visible change before
 * they read the outcome. Pixels mostly come through look_of, which lets a control finish its
 * pending painting first.
 */
#include "common/ui/bitmap_button.h"
#include "common/ui/bitmap_cache.h"
#include "tests/common/ui/controls/gallery.h"
#include "tests/common/ui/controls/server_requests.h"

using testing::ElementsAre;
using testing::IsEmpty;

using buttons = gallery_test;

TEST_F(buttons, show_hover_and_press_and_report_one_click) {
    const HWND button = window.item(IDC_BUTTON);
    // An earlier test may have left the pointer on the button, so it is parked on the label before
    // the normal colour is sampled.
    kit::move_mouse(kit::centre_of(window.item(IDC_LABEL)));
    // Each call takes a new screenshot and reads one pixel of it, so wait_until can call this
    // again until the face has changed.
    const auto face = [&](std::wstring_view name) { return look_of(button, name).at(12, 10); };
    const COLORREF normal = face(L"button_normal");

    kit::move_mouse(kit::centre_of(button));
    ASSERT_TRUE(kit::wait_until([&] { return face(L"button_hover") != normal; }));
    const COLORREF hover = face(L"button_hover");
    kit::mouse_down(kit::centre_of(button));
    ASSERT_TRUE(kit::wait_until([&] { return face(L"button_pressed") != hover; }));
    // The button is still held down here: a press alone must not report a click, or a user could
    // not change their mind.
    EXPECT_THAT(window.clicks, IsEmpty());

    kit::mouse_up();
    kit::move_mouse(kit::centre_of(window.item(IDC_LABEL)));
    // Besides the face going back to exactly the normal colour, this wait pumps messages, which
    // gives the click time to reach the dialog before it is counted.
    ASSERT_TRUE(kit::wait_until([&] { return face(L"button_left") == normal; }));
    EXPECT_THAT(window.clicks, ElementsAre(IDC_BUTTON));
}

TEST_F(buttons, work_from_the_keyboard) {
    SetFocus(window.item(IDC_BUTTON));

    // The release of an Enter that went down in another window.
    SendMessageW(window.item(IDC_BUTTON), WM_KEYUP, VK_RETURN, 0);
    // Return clicks the first button, Tab moves on, Return clicks the second and Escape closes the
    // dialog. Had the stray key release above counted as a click, IDC_BUTTON would stand in the
    // list twice.
    for (const char* key : {"Return", "Tab", "Return", "Escape"})
        kit::press_key(key);

    // Escape was sent last, so a window that has gone shows that the keys before it were handled
    // too.
    ASSERT_TRUE(kit::wait_until([&] { return !window.hwnd; }));
    EXPECT_THAT(window.clicks, ElementsAre(IDC_BUTTON, IDC_OTHER_BUTTON));
}

TEST_F(buttons, that_are_disabled_ignore_clicks_while_check_boxes_keep_their_own) {
    window.enable(IDC_BUTTON, false);
    kit::click(kit::centre_of(window.item(IDC_CHECK)));
    ASSERT_TRUE(kit::wait_until([&] { return window.checked(IDC_CHECK); }));

    // This click comes last: it reaches the dialog and starts a move, which can swallow the next one.
    kit::click(kit::centre_of(window.item(IDC_BUTTON)));
    // The click should change nothing, so there is no condition to wait for. A fixed time gives a
    // wrongly reported click the chance to arrive.
    kit::pump_for(200);
    EXPECT_THAT(window.clicks, IsEmpty());
}

TEST_F(buttons, of_two_libraries_keep_their_own_images_under_one_id) {
    constexpr COLORREF red = RGB(200, 0, 0);
    const resource_scope resources(this_library());
    const RECT place = child_rect_of(window.item(IDC_LABEL));
    // Held by pointer so that the test can destroy the button before it looks into the cache
    // again.
    auto own = std::make_unique<bitmap_button>();
    own->init(window.item(IDC_LABEL), &place, IDB_RED, 0, 0);

    // The image must cover the whole control: a place of 50 by 20 needs exactly 1000 red pixels.
    EXPECT_EQ(look_of(own->hwnd, L"button_own_image").count_of(red), size_t(width_of(place)) * height_of(place));
    EXPECT_EQ(look_of(window.item(IDC_BUTTON), L"button_common_image").count_of(red), 0u);

    EXPECT_EQ(bitmap_cache_acquire(IDB_RED), bitmap_cache_find(IDB_RED));
    // With the button gone the cache must find nothing under the id, so an entry lives no longer
    // than its users.
    own.reset();
    EXPECT_EQ(bitmap_cache_find(IDB_RED), nullptr);
}

TEST_F(gallery_test, progress_fills_its_share_and_inverts_its_text) {
    constexpr COLORREF bar = RGB(0, 0, 255);
    progress_ctrl& progress = window.progress(IDC_PROGRESS);
    progress.set_pos(50);
    const kit::picture half = look_of(progress.hwnd, L"progress");
    // At 50% the filling ends exactly in the middle: in a picture 200 wide, column 99 is blue and
    // column 100 still white.
    EXPECT_EQ(half.at(half.width / 2 - 1, 0), bar);
    EXPECT_EQ(half.at(half.width / 2, 0), white_color);
    EXPECT_EQ(progress.get_text(), L"50%");

    // A position past the end is not cut back in the text, while the bar fills completely: no
    // black text pixel may remain on it.
    progress.set_pos(150);
    EXPECT_EQ(progress.get_text(), L"150%");
    EXPECT_EQ(look_of(progress.hwnd, L"progress_full").count_of(black_color), 0u);

    // A range of 7 to 7 has a span of zero, by which no share can be divided. The text stays as it
    // was until the next set_pos, which must then give 0%.
    progress.set_range(7, 7);
    EXPECT_EQ(progress.get_text(), L"150%");
    progress.set_pos(7);
    EXPECT_EQ(progress.get_text(), L"0%");
}

namespace {

// The darkest pixel's brightest channel: how dark the darkest ink is.
int darkest_ink(const kit::picture& look) {
    int darkest = 255;
    // A pixel of (200, 40, 10) counts as 200, so a strong colour does not pass for dark ink. A
    // picture without pixels would give 255.
    for (const COLORREF pixel : look.pixels)
        darkest = std::min(darkest, int{std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)})});
    return darkest;
}

} // namespace

// A browse button's caption is only three full stops, whose blended edges would leave a pale grey that reads as
// disabled.
TEST_F(buttons, whose_caption_is_only_dots_look_as_enabled_as_the_others) {
    const HWND browse = window.item(IDC_OTHER_BUTTON), disabled = window.item(IDC_BUTTON);
    SetWindowTextW(browse, L"...");
    window.enable(IDC_BUTTON, false);

    const int dots = darkest_ink(look_of(browse, L"button_browse"));
    const int greyed = darkest_ink(look_of(disabled, L"button_disabled"));
    // Lower is darker. If the disabled caption came to 120, the dots would have to stay below 80,
    // so a slight difference does not pass.
    EXPECT_LT(dots, greyed - 40) << "dots " << dots << ", a disabled caption " << greyed;
}

// A paint draws the focus rectangle from what the focus messages said, without asking Wine's server each time.
TEST_F(gallery_test, buttons_and_sliders_draw_their_focus_without_asking_wines_server_on_each_paint) {
    constexpr int paints = 2000;
    const server_requests server;
    // A plain static takes the same messages as a baseline, so what sending and counting cost by
    // themselves is not blamed on the controls. It also serves as a place to park the focus.
    const HWND bare =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.hwnd, nullptr, nullptr, nullptr);
    const unique_dc dc(CreateCompatibleDC(nullptr));
    // A new memory DC holds a monochrome bitmap of one pixel, so without this surface the colours
    // read back would mean nothing.
    const unique_bitmap surface(CreateBitmap(600, 100, 1, 32, nullptr));
    SelectObject(dc.get(), surface.get());
    const auto requests_for_paints = [&](HWND control) {
        const long long before = server.count();
        for (int painted = 0; painted < paints; ++painted)
            SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        return server.count() - before;
    };
    const auto printed = [&](HWND control) {
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        const RECT client = client_rect_of(control);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(GetPixel(dc.get(), x, y));
        return pixels;
    };

    const long long bare_requests = requests_for_paints(bare);
    for (const int id : {IDC_BUTTON, IDC_SLIDER}) {
        const HWND control = window.item(id);
        // The focus is parked elsewhere first, so that the control is seen without it, then with
        // it, and then without it again.
        SetFocus(bare);
        const std::vector<COLORREF> unfocused = printed(control);
        SetFocus(control);
        EXPECT_NE(printed(control), unfocused) << id << " shows no focus";
        const long long focused_requests = requests_for_paints(control);
        SetFocus(bare);
        EXPECT_EQ(printed(control), unfocused) << id << " shows the focus that it lost";
        const long long unfocused_requests = requests_for_paints(control);

        // The margin is 2000 / 10 = 200 requests. A control that asked the server once in each
        // paint would add 2000 and fail.
        EXPECT_LT(focused_requests, bare_requests + paints / 10) << id << ": " << bare_requests << " for a bare one";
        EXPECT_LT(unfocused_requests, bare_requests + paints / 10) << id << ": " << bare_requests << " for a bare one";
    }
}
