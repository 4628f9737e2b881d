/*
 * Drags tracks and files between two real dialogs, and calls the target and the data object
 * directly for cases that a pointer can't steer. A data_object carries the contents, OLE hands it
 * to the registered target, and on_drop has drop_list unpack it into lists that the tests compare.
 * The later tests check which effect is granted, which blocks are refused and how the formats are
 * enumerated.
 */
#include <ole2.h>

#include "common/ui/data_object.h"
#include "common/ui/drop_source.h"
#include "common/ui/drop_target.h"
#include "tests/common/ui/controls/gallery.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Keeps what is dropped on it. One instance is registered for both dialogs, so a drop on either
// window ends up in the same two lists.
class collecting_target : public drop_target {
public:
    using drop_target::drop_target;

    bool on_drop(const FORMATETC* format, STGMEDIUM& medium, DWORD*, POINTL*) override {
        std::vector<list_info*> entries;
        const bool understood = drop_list(format->cfFormat, medium, files, entries);
        // drop_list hands out pointers, so the records are copied here: the block stops being
        // accepted once its data object is gone, and the tests compare the tracks later.
        for (const list_info* entry : entries)
            tracks.push_back(*entry);
        return understood;
    }

    std::vector<std::wstring> files;
    std::vector<list_info> tracks;
};

// The second track has a URL and no title, so a record with an empty field has to survive the trip
// too.
const std::vector<list_info> two_tracks{{.path = L"C:\\하나.mp3", .title = L"하나"}, {.path = L"http://host/둘"}};

} // namespace

class drag_and_drop : public desk_test {
protected:
    drag_and_drop() {
        SetWindowPos(source.hwnd, nullptr, 40, 400, 0, 0, SWP_NOSIZE);

        // As the player's windows own one another.
        SetWindowLongPtrW(destination.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(source.hwnd));
        RegisterDragDrop(destination.hwnd, target.get());
        RegisterDragDrop(source.hwnd, target.get());
        kit::activate(source.hwnd);
    }

    // This body runs before the members are destroyed, so both windows still exist when they are
    // revoked. Revoking also gives back OLE's references to the target.
    ~drag_and_drop() override {
        RevokeDragDrop(destination.hwnd);
        RevokeDragDrop(source.hwnd);
    }

    // Presses the button in the source window, then moves and releases it over the given window
    // while run_drag is busy. A drag does not return until it ends, so the pointer can't be moved
    // after it in plain sequence.
    void drag_to(HWND window, const std::function<void()>& run_drag) {
        const POINT end = kit::centre_of(window);
        // The key state follows the messages that this thread has handled. The release from an
        // earlier drag must have arrived, or the next wait would take the old press for the new
        // one.
        ASSERT_TRUE(kit::wait_until([] { return GetKeyState(VK_LBUTTON) >= 0; }));
        kit::mouse_down(kit::point_in(source.hwnd, 10, 150));
        ASSERT_TRUE(kit::wait_until([] { return GetKeyState(VK_LBUTTON) < 0; }));
        kit::meanwhile(run_drag, [&] {
            // The first stop is 5 pixels short of the end, so that the pointer still moves over
            // the window before the button is released.
            kit::move_mouse({end.x - 5, end.y});
            kit::move_mouse(end);
            kit::mouse_up();
        });
    }

    blank_dialog source, destination;
    // Declared after the dialogs, because its initialiser reads the handle of destination.
    com_ptr<collecting_target> target{new collecting_target(destination.hwnd)};
};

TEST_F(drag_and_drop, carries_tracks_to_another_window_but_not_to_their_own) {
    // The spare static belongs to the source dialog, so this drop lands on the window that the
    // drag came from.
    drag_to(source.spare(), [&] { EXPECT_FALSE(drag_tracks(source.hwnd, two_tracks)); });
    EXPECT_THAT(target->tracks, IsEmpty());

    drag_to(destination.hwnd, [&] { EXPECT_TRUE(drag_tracks(source.hwnd, two_tracks)); });
    EXPECT_EQ(target->tracks, two_tracks);
}

TEST_F(drag_and_drop, carries_files_with_paths_of_any_length_and_never_reports_a_move) {
    // The second path has 903 characters, far beyond the 260 of MAX_PATH.
    const std::vector<std::wstring> files{L"C:\\음악\\하나.mp3", L"C:\\" + std::wstring(900, L'a')};
    const com_ptr<IDataObject> data(new data_object(files));
    const com_ptr<IDropSource> dragging(new drop_source(source.hwnd));
    // Starts as a move, so a DROPEFFECT_NONE afterwards must have been written by the drag. A
    // source that is told of a move may delete its originals.
    DWORD effect = DROPEFFECT_MOVE;

    drag_to(destination.hwnd, [&] { DoDragDrop(data.get(), dragging.get(), DROPEFFECT_MOVE, &effect); });

    EXPECT_EQ(target->files, files);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
}

TEST_F(drag_and_drop, grants_the_effect_that_the_keys_ask_for_only_if_the_source_allows_it) {
    constexpr DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // Without keys a copy comes first, and a move if copying is not allowed. Control with Shift
    // asks for a link and is refused outright where the source allows only a copy.
    const struct {
        DWORD keys, allowed, granted;
    } cases[] = {{0, all, DROPEFFECT_COPY},
                 {0, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE},
                 {MK_SHIFT, all, DROPEFFECT_MOVE},
                 {MK_CONTROL | MK_SHIFT, all, DROPEFFECT_LINK},
                 {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE}};
    const com_ptr<IDataObject> data(new data_object(two_tracks));
    for (const auto& [keys, allowed, granted] : cases) {
        // The effect goes in as what the source allows and comes out as what the target grants, so
        // it is set again before Drop.
        DWORD effect = allowed;
        target->DragEnter(data.get(), keys, {}, &effect);
        EXPECT_EQ(effect, granted) << keys;

        target->tracks.clear();
        effect = allowed;
        target->Drop(data.get(), keys, {}, &effect);
        EXPECT_EQ(target->tracks.empty(), granted == DROPEFFECT_NONE) << keys;
    }
}

TEST(dropped_tracks, are_refused_unless_they_belong_to_a_living_drag_of_this_process) {
    FORMATETC format = global_block_format(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"DOZEVODOZI_ZODAREV")));
    com_ptr<IDataObject> data(new data_object(two_tracks));
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    // GetData passes the block to the caller, and this frees it. The handle in medium is then only
    // a borrowed copy.
    const unique_global block(medium.hGlobal);
    const auto accepted = [&](STGMEDIUM offered) {
        std::vector<std::wstring> files;
        std::vector<list_info*> entries;
        const bool understood = drop_target::drop_list(format.cfFormat, offered, files, entries);
        EXPECT_EQ(entries.size(), understood ? 2u : 0u);
        return understood;
    };
    EXPECT_TRUE(accepted(medium));

    auto* words = static_cast<UINT_PTR*>(GlobalLock(block.get()));
    // Changes one of the first two words at a time and puts it back, so each of them must cause a
    // refusal by itself.
    for (UINT_PTR* word : {&words[0], &words[1]}) {
        *word += 8;
        EXPECT_FALSE(accepted(medium));
        *word -= 8;
    }
    GlobalUnlock(block.get());

    // A block of one byte can't hold even the first word, so its size has to be checked before
    // anything is read from it.
    const unique_global too_short(GlobalAlloc(GMEM_MOVEABLE, 1));
    STGMEDIUM cut = medium;
    cut.hGlobal = too_short.get();
    EXPECT_FALSE(accepted(cut));

    // The block still has the bytes that were accepted above. What has changed is that the data
    // object is gone, and that alone must refuse it.
    data.reset();
    EXPECT_FALSE(accepted(medium));
}

TEST(dragged_data, lists_its_one_format) {
    const com_ptr<IDataObject> data(new data_object(std::vector<std::wstring>{L"C:\\a.mp3"}));
    com_ptr<IEnumFORMATETC> formats, clone;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
    FORMATETC found[2]{};
    ULONG count = 0;

    // A call for two formats without a place for the count is refused and must not move on: the
    // next call still finds the one format.
    EXPECT_EQ(formats->Next(2, found, nullptr), S_FALSE);
    EXPECT_EQ(formats->Next(2, found, &count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(found[0].cfFormat, CF_HDROP);

    // A clone starts where its original stands, which is at the end here, so it has nothing left
    // to give.
    formats->Clone(clone.put());
    EXPECT_EQ(clone->Next(1, found, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
}
