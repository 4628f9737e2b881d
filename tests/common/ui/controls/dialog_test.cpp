/*
 * Checks how long dialogs, their list entries and the subclasses on their controls live, and then
 * how a complete dialog paints and repaints. Small blank dialogs serve the tests of lifetime and
 * subclassing, while the gallery serves those of leaks and painting. Results are read from outside
 * the objects, as window handles, the dialog list, counts of what is alive, update regions and
 * pixels, because several tests look on after the object has been destroyed.
 */
#include "common/ui/bitmap_sliderx.h"
#include "common/ui/staticx.h"
#include "tests/common/ui/controls/gallery.h"
#include "tests/kit/allocations.h"
#include "tests/kit/files.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Must be created with new, because closing its window deletes it. It counts its destruction in an
// int of the test, which has to outlive it, since the object itself can't be asked afterwards.
class self_deleting_dialog : public framed_dialog {
public:
    explicit self_deleting_dialog(int& deletions) : framed_dialog(IDD_GALLERY), deletions_(deletions) {}
    ~self_deleting_dialog() override { ++deletions_; }

private:
    // Nothing may touch a member once this has run, and that includes the caller further up the
    // stack.
    void on_closed() override { delete this; }

    int& deletions_;
};

// Wine keeps no counts for GetGuiResources, so every possible handle is asked whether it lives.
int live_gdi_objects() {
    int count = 0;
    // GetObjectType gives 0 for a value that is no object. Comparing with 0 adds one for a live
    // handle, whatever its type number is. Zero itself is the null handle and is left out.
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

// Counts the windows of this thread that are not children, hidden ones included. A leaked child
// shows up here only through a parent that leaked with it.
int live_windows() {
    int count = 0;
    // The new total doubles as the return value: it is at least 1, which tells the enumeration to
    // go on.
    const auto add_one = [](HWND, LPARAM total) CALLBACK -> BOOL { return ++*reinterpret_cast<int*>(total); };
    EnumThreadWindows(GetCurrentThreadId(), add_one, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

using dialogs = desk_test;

TEST_F(dialogs, are_listed_and_have_a_handle_only_while_their_window_lives) {
    blank_dialog first;
    auto second = std::make_unique<blank_dialog>();
    EXPECT_THAT(*core::get_dlglist(), ElementsAre(&first, second.get()));

    // The window dies while the C++ object lives on, so the object has to forget its handle and
    // leave the list by itself. WM_NCDESTROY is the last message that a window gets.
    DestroyWindow(first.hwnd);
    EXPECT_EQ(first.hwnd, nullptr);
    EXPECT_EQ(first.heard.all.back().message, WM_NCDESTROY);
    EXPECT_THAT(*core::get_dlglist(), ElementsAre(second.get()));

    // The handle is copied out first, because the object that held it is gone when IsWindow is
    // asked.
    const HWND window = second->hwnd;
    second.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(*core::get_dlglist(), IsEmpty());

    // No dialog is expected under 9999. A failed creation must leave hwnd null, and modal reports
    // it as -1, apart from the results of a dialog that did run.
    EXPECT_FALSE(first.create(9999, nullptr));
    EXPECT_EQ(first.modal(9999, nullptr), -1);
    EXPECT_EQ(first.hwnd, nullptr);
}

TEST_F(dialogs, may_delete_themselves_when_the_frames_close_button_is_clicked) {
    int deletions = 0;
    auto* shown = new self_deleting_dialog(deletions);
    ASSERT_TRUE(shown->open(nullptr));
    const HWND window = shown->hwnd;
    kit::activate(window);

    // The close button is drawn inside the client area, near its top right corner: in a client
    // area 400 wide the click lands at (386, 10).
    kit::click(kit::point_in(window, client_rect_of(window).right - 14, 10));

    ASSERT_TRUE(kit::wait_until([&] { return deletions == 1; }));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(*core::get_dlglist(), IsEmpty());
}

TEST_F(dialogs, leave_no_drawing_objects_windows_or_records_behind) {
    // One full life of a gallery. The forced update makes the controls really paint, so that
    // drawing objects get created, and the pump at the end handles what was still posted when the
    // window went.
    const auto open_and_close = [] {
        gallery window;
        window.open(nullptr);
        window.add_rows(3);
        RedrawWindow(window.hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        DestroyWindow(window.hwnd);
        kit::pump_messages();
    };
    // The first rounds let things that are made once and then kept come into being, so that they
    // belong to the baseline and don't look like leaks.
    for (int round = 0; round < 5; ++round)
        open_and_close();
    const int objects = live_gdi_objects(), windows = live_windows(), blocks = kit::live_heap_blocks();
    {
        // Proves that the count notices a single extra object. Without this, the equality after
        // the long run could hold with a counter that sees nothing. The brush is deleted at the
        // end of the block.
        const unique_brush probe(CreateSolidBrush(0));
        ASSERT_EQ(live_gdi_objects(), objects + 1);
    }

    // Over 200 rounds, even one object lost in each round adds up to 200.
    for (int round = 0; round < 200; ++round)
        open_and_close();

    EXPECT_EQ(live_gdi_objects(), objects);
    EXPECT_EQ(live_windows(), windows);
    // Each window has several texts; a record kept by any of them would add hundreds.
    EXPECT_LT(kit::live_heap_blocks() - blocks, 50);
}

TEST_F(dialogs, give_a_window_back_when_its_subclass_is_replaced_or_dies) {
    blank_dialog window;
    // Read before anything takes the control over, to be compared when the last subclass has gone.
    const LONG_PTR own_procedure = GetWindowLongPtrW(window.spare(), GWLP_WNDPROC);
    staticx label;
    label.init(window.spare(), std::wstring(100, L'x').c_str(), 9, false, 0, true, 0);
    // The null brush is the label's answer, which shows that messages to the control really pass
    // through it.
    EXPECT_EQ(SendMessageW(window.spare(), msg_skin_ctlcolor, reinterpret_cast<WPARAM>(window_dc().get()), 0),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    {
        // The slider takes the same control while the label still lives. The label must let go at
        // once, or two objects would believe that they own one window.
        bitmap_sliderx slider;
        slider.init(window.spare());
        EXPECT_FALSE(label.subclassed);
        EXPECT_EQ(subclass::from_window(window.spare()), &slider);
    }
    // The slider died first, and the control must have its very first procedure back, not that of
    // the replaced label.
    EXPECT_EQ(GetWindowLongPtrW(window.spare(), GWLP_WNDPROC), own_procedure);
    EXPECT_EQ(subclass::from_window(window.spare()), nullptr);
}

TEST_F(gallery_test, every_control_stands_on_the_skins_ground) {
    // Gives the controls contents and states first, so that the picture shows them checked,
    // filled, selected, disabled and expanded.
    window.set_checked(IDC_CHECK, true);
    window.set_choices(IDC_COMBO, {L"16비트 고정소수점", L"32비트 부동소수점"}, 1);
    window.set_number(IDC_EDIT, 44100);
    window.set_slider_pos(IDC_SLIDER, 44100);
    window.progress(IDC_PROGRESS).set_pos(50);
    window.add_rows(40);
    window.list(IDC_LIST).select_only(2);
    window.enable(IDC_OTHER_BUTTON, false);
    const HTREEITEM root = window.tree.insert_item(L"일반 설정");
    window.tree.insert_item(L"파일 연결", root);
    window.tree.expand(root, TVE_EXPAND);

    EXPECT_EQ(look_of(window.hwnd, L"controls").count_of(colour_key), 0u);

    constexpr COLORREF ground = RGB(156, 166, 181);
    for (const int id : {IDC_LABEL, IDC_CHECK, IDC_RADIO, IDC_SLIDER}) {
        const kit::picture control = look_of(window.item(id), L"controls_" + std::to_wstring(id));
        // The top right corner lies away from text and marks, so it shows the bare ground. The
        // count of colours below catches a control that painted nothing but ground.
        EXPECT_EQ(control.at(control.width - 1, 0), ground) << id;
        EXPECT_GT(control.distinct_colours(), 1u) << id;
    }
    const kit::picture group = look_of(GetWindow(window.hwnd, GW_CHILD), L"controls_group");
    // Row 3 crosses the caption. The ground has a blue value of 181, and dark letters would fall
    // below it.
    for (int x = 0; x < 80; ++x)
        EXPECT_GE(GetBValue(group.at(x, 3)), GetBValue(ground)) << "the group's caption is light";
    EXPECT_EQ(window.selected_text(IDC_COMBO), L"32비트 부동소수점");
    EXPECT_EQ(window.number(IDC_EDIT), 44100);
}

TEST_F(gallery_test, a_change_of_state_repaints_that_control_only) {
    window.add_rows(3);
    // A pointer that an earlier test left over the button would have lit it already.
    kit::move_mouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    // Settles all painting, makes the change and lists the children that now have something to
    // repaint. No messages may be pumped between the change and the questions, since a paint would
    // empty the update regions.
    const auto windows_to_repaint = [&](const std::function<void()>& change) {
        RedrawWindow(window.hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        kit::pump_messages();
        change();
        std::vector<int> ids;
        for (HWND child : child_windows(window.hwnd))
            if (GetUpdateRect(child, nullptr, FALSE))
                ids.push_back(GetDlgCtrlID(child));
        // The dialog's own area must stay valid as well, or its ground would be drawn again for a
        // change in one control.
        EXPECT_FALSE(GetUpdateRect(window.hwnd, nullptr, FALSE));
        return ids;
    };
    EXPECT_THAT(windows_to_repaint([&] { window.set_slider_pos(IDC_SLIDER, 50000); }), ElementsAre(IDC_SLIDER));
    EXPECT_THAT(windows_to_repaint([&] { window.progress(IDC_PROGRESS).set_pos(10); }), ElementsAre(IDC_PROGRESS));
    EXPECT_THAT(windows_to_repaint([&] { SendMessageW(window.item(IDC_BUTTON), WM_MOUSEMOVE, 0, 0); }),
                ElementsAre(IDC_BUTTON));
}
