/*
 * Shows the shared album tree in a tree control and passes the chosen node's tracks on to playing,
 * adding, the menu or a drag. Opening the window starts a reader; its message hands the copied
 * tracks to the model and starts a rebuild, as a change of view or filter does later. A rebuild
 * empties the control, resets and fills the model, then inserts the top levels; deeper items are
 * inserted when a node is expanded. The control's items hold plain pointers to the model's nodes,
 * so they have to be deleted before the model is reset.
 */
#include "library/windows/album_list_window.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/services/window_commands.h"
#include "common/ui/drop_source.h"
#include "common/ui/window.h"
#include "contracts/library.h"
#include "library/windows/album_tree.h"
#include "library/windows/album_views.h"
#include "library/windows/library_window.h"
#include "library/windows/messages.h"
#include "library/windows/resource.h"

namespace {

constexpr GUID album_list_set_id = make_guid("{73123AAB-97FF-4A84-983A-A362357A67A8}");
constexpr GUID album_list_scope = make_guid("{273EFB66-9DD9-4D27-B6CC-D33C1007A257}");
constexpr const wchar_t* path_view_name = L"경로";
constexpr int longest_filter = 99;

// The view box shows the path view as choice 0, so choice n stands for list[n - 1]. The box has to
// be filled again whenever this list changes.
album_views shown_views;

constexpr int growing_controls[] = {IDC_ALBUM_TREE};
constexpr int lower_controls[] = {IDC_ALBUM_VIEW_LABEL, IDC_ALBUM_VIEW, IDC_ALBUM_FILTER_LABEL, IDC_ALBUM_FILTER};
constexpr int corner_controls[] = {IDC_ALBUM_PLAY, IDC_ALBUM_ADD, IDC_ALBUM_SETTINGS};

class album_list_window : public only_window<album_list_window, library_window> {
public:
    album_list_window() : only_window(IDD_ALBUM_LIST, album_list_scope) { has_skin_frame = false; }

    void play() {
        if (const auto tracks = chosen_tracks())
            play_tracks(*tracks);
    }

    void add() {
        if (const auto tracks = chosen_tracks())
            add_tracks_to_playlist(*tracks);
    }

    // The tracks below the chosen node; nothing, once the user has been told why, where there are none.
    std::optional<std::vector<list_info*>> chosen_tracks() {
        // The tests run from the widest reason to the narrowest, and the last one fills the tracks
        // as it tests them. The pointers lead into the model's own records and hold until
        // set_tracks replaces those.
        const wchar_t* why = nullptr;
        std::vector<list_info*> tracks;
        if (!tree().has_tracks())
            why = L"라이브러리에 트랙이 없습니다\n옵션 > 환경 설정 > 라이브러리에서 음악 폴더를 추가하고 업데이트를 "
                  L"누르십시오";
        else if (!selected_)
            why = L"먼저 트리에서 항목을 고르십시오";
        else if (tracks = tree().tracks_of(*selected_); tracks.empty())
            why = L"고른 항목에는 트랙이 바로 들어 있지 않습니다: 그 아래의 항목을 고르십시오";
        if (!why)
            return tracks;
        MessageBoxW(hwnd, why, product_name, MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }

    void edit_views() {
        album_views edited;
        // The views are edited in a local copy, and shown_views stays as it was when this returns
        // early.
        if (!survives([&] { edited = edit_album_views(hwnd, shown_views); }))
            return;
        const int chosen = selection(IDC_ALBUM_VIEW);
        // Copied before the list is replaced, because the choice is an index into the old list.
        const std::optional<album_view> remembered =
            chosen > 0 ? std::optional(shown_views.list[chosen - 1]) : std::nullopt;
        shown_views = edited;
        // Drops the cached texts of the new views, so that the next build by one of these formats
        // makes its texts afresh.
        for (const album_view& view : shown_views.list)
            tree().discard_cached_texts(view.format);
        fill_view_box();

        if (!remembered) {
            select(IDC_ALBUM_VIEW, 0);
            return;
        }
        // The same format keeps the tree as it is, whatever the view is called now.
        for (int index = std::ssize(shown_views.list) - 1; index >= 0; --index)
            if (equal_ignoring_case(shown_views.list[index].format, remembered->format))
                return select(IDC_ALBUM_VIEW, index + 1);
        // The old format is gone. A view that kept the name is chosen, and failing that the path
        // view; either way the tree shows an outdated grouping and is rebuilt.
        select(IDC_ALBUM_VIEW, 0);
        for (int index = 0; index < std::ssize(shown_views.list); ++index)
            if (equal_ignoring_case(shown_views.list[index].name, remembered->name)) {
                select(IDC_ALBUM_VIEW, index + 1);
                break;
            }
        rebuild();
    }

private:
    static album_tree& tree() { return shared_album_tree(); }
    HWND tree_window() const { return item(IDC_ALBUM_TREE); }

    void on_create() override {
        // The size at opening is both the smallest size allowed and the base from which
        // lay_out_controls measures growth, so it is taken before the window can be resized.
        opening_ = screen_rect_of(hwnd);
        SendMessageW(item(IDC_ALBUM_FILTER), EM_LIMITTEXT, longest_filter, 0);
        shown_views = load_album_views();
        fill_view_box();
        select(IDC_ALBUM_VIEW, 0);
        // The model outlives the window and may still hold the filter of the last one, while the
        // new filter box is empty.
        tree().set_filter({});
        // The tree is built once the library's tracks have been copied.
        reader_.start(hwnd, msg_tracks_arrived);
    }

    void fill_view_box() {
        clear_choices(IDC_ALBUM_VIEW);
        add_choice(IDC_ALBUM_VIEW, path_view_name);
        for (const album_view& view : shown_views.list)
            add_choice(IDC_ALBUM_VIEW, view.name);
    }

    // Messages are dispatched between the steps, so that other windows answer; a change that arrives meanwhile
    // starts the rebuild again once this one is done.
    void rebuild() {
        // A call that comes in from one of the pumps below only leaves a mark. Starting a second
        // build here would reset the nodes that the outer call is still working on.
        if (rebuilding_) {
            rebuild_again_ = true;
            return;
        }
        rebuilding_ = true;
        do {
            rebuild_again_ = false;
            // The items go before the nodes they point to, and selected_ is cleared because reset
            // empties those nodes and keeps them for other names.
            TreeView_DeleteAllItems(tree_window());
            selected_ = nullptr;
            tree().reset();
            // Leaves without touching a member, not even rebuilding_, as the window may be gone
            // after a failed pump.
            if (!pump())
                return;
            const int chosen = selection(IDC_ALBUM_VIEW);
            // Choice 0 sets an empty view, which means grouping by path: choice 2 takes the format
            // of list[1]. Grouping by path needs the library for the relative paths; without it
            // the root stays empty.
            tree().set_view(chosen > 0 ? shown_views.list[chosen - 1].format : std::wstring());
            library* store = core::get_library();
            if (tree().view().empty() && store)
                tree().build_by_path([store](const list_info& track) { return store->get_relative_path(track); });
            else if (!tree().view().empty())
                tree().build_by_format();
            if (!pump())
                return;
            // Sorting comes before the insertion, since items are inserted in the order of the
            // children. Children made later are sorted as they are made.
            if (shown_views.sorted)
                tree().sort();
            if (!pump())
                return;
            // Skipped when another round is due, as its reset would make the new items point to
            // emptied nodes.
            if (!rebuild_again_)
                tree().insert_items(tree_window(), TVI_ROOT, tree().root(), 0);
        } while (rebuild_again_);
        rebuilding_ = false;
    }

    bool pump() {
        return survives([] { utility::message_pump(); });
    }

    void on_command(int id, int code) override;

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_ALBUM_TREE)
            return 0;
        switch (notification.code) {
        case TVN_ITEMEXPANDINGW:
            // The action also reports collapsing, which needs nothing. The children get their
            // items here, on the first expansion.
            if (const auto& change = reinterpret_cast<const NMTREEVIEWW&>(notification); change.action & TVE_EXPAND)
                tree().insert_children(tree_window(), change.itemNew.hItem,
                                       *reinterpret_cast<album_node*>(change.itemNew.lParam));
            break;
        case TVN_SELCHANGEDW:
            // The item's lParam is the node given at insertion, and null when nothing is selected
            // any more.
            selected_ =
                reinterpret_cast<album_node*>(reinterpret_cast<const NMTREEVIEWW&>(notification).itemNew.lParam);
            break;
        case NM_RCLICK:
            show_menu();
            return TRUE;
        case NM_DBLCLK:
            // The control reports a double click anywhere in it; one on an expand button or on
            // empty ground must not start playing.
            if (cursor_on_selected_label())
                play();
            break;
        case TVN_BEGINDRAGW:
            drag(reinterpret_cast<const NMTREEVIEWW&>(notification).ptDrag);
            break;
        }
        return 0;
    }

    void select_item_at(POINT client_point) {
        TVHITTESTINFO hit{.pt = client_point};
        // Selecting sends TVN_SELCHANGED before it returns, so selected_ is up to date when the
        // callers test it. A point that hits no item leaves the selection alone.
        if (const HTREEITEM item = TreeView_HitTest(tree_window(), &hit))
            TreeView_SelectItem(tree_window(), item);
    }

    POINT cursor_in_tree() const {
        // The place of the cursor when the message was posted, which may differ from where it is
        // by now.
        POINT cursor = point_of(GetMessagePos());
        ScreenToClient(tree_window(), &cursor);
        return cursor;
    }

    bool cursor_on_selected_label() const {
        const HTREEITEM item = TreeView_GetSelection(tree_window());
        RECT label{};
        // TRUE asks for the rectangle of the text alone, not of the whole row.
        return item && TreeView_GetItemRect(tree_window(), item, &label, TRUE) && PtInRect(&label, cursor_in_tree());
    }

    void show_menu() {
        select_item_at(cursor_in_tree());
        if (!selected_)
            return;
        run_track_menu(point_of(GetMessagePos()), tree().tracks_of(*selected_));
    }

    void drag(POINT start) {
        select_item_at(start);
        if (!selected_)
            return;
        // The drag gets copies, so that it does not depend on records that set_tracks may replace.
        std::vector<list_info> copies;
        for (const list_info* track : tree().tracks_of(*selected_))
            copies.push_back(*track);
        drag_tracks(tree_window(), std::move(copies));
    }

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
        case msg_tracks_arrived:
            // The control is emptied here as well as in rebuild: when this message arrives inside
            // a pump, rebuild merely leaves its mark and returns, yet set_tracks resets the nodes
            // at once.
            TreeView_DeleteAllItems(tree_window());
            selected_ = nullptr;
            tree().set_tracks(reader_.take());
            rebuild();
            return TRUE;
        case WM_WINDOWPOSCHANGING:
            // A minimized window reports a tiny size, which must neither be enlarged nor move the
            // controls.
            if (!IsIconic(hwnd))
                keep_opening_size(*reinterpret_cast<WINDOWPOS*>(lparam));
            return FALSE;
        case WM_WINDOWPOSCHANGED:
            if (!IsIconic(hwnd))
                lay_out_controls();
            return library_window::dialog_proc(message, wparam, lparam);
        }
        return library_window::dialog_proc(message, wparam, lparam);
    }

    // A window made smaller than it opened keeps the edge that the user is not dragging.
    void keep_opening_size(WINDOWPOS& place) {
        if (place.flags & SWP_NOSIZE)
            return;
        const RECT now = screen_rect_of(hwnd);
        const bool moves = !(place.flags & SWP_NOMOVE);
        if (place.cx < width_of(opening_)) {
            // Opened 400 wide and standing from 100 to 500, a window whose left edge is dragged to
            // 200 asks for x = 200, cx = 300. Adding 300 - 400 puts x back to 100, and the right
            // edge stays at 500.
            if (moves && place.x != now.left)
                place.x += place.cx - width_of(opening_);
            place.cx = width_of(opening_);
        }
        if (place.cy < height_of(opening_)) {
            if (moves && place.y != now.top)
                place.y += place.cy - height_of(opening_);
            place.cy = height_of(opening_);
        }
    }

    void lay_out_controls() {
        const RECT now = screen_rect_of(hwnd);
        const SIZE growth{width_of(now) - width_of(opening_), height_of(now) - height_of(opening_)};
        // The controls already stand where applied_ put them, so they move by the difference: with
        // 40 applied and a growth of 60 they move by 20, and a shrinking window gives a negative
        // change.
        const SIZE change{growth.cx - applied_.cx, growth.cy - applied_.cy};
        if (change.cx == 0 && change.cy == 0)
            return;
        // Moves a control by dx and dy, then stretches its right and lower edges. The tree takes
        // the whole change, the lower row follows the bottom edge and the buttons follow the
        // corner.
        const auto move = [&](int id, int dx, int dy, int grow_x, int grow_y) {
            RECT place = child_rect_of(item(id));
            OffsetRect(&place, dx, dy);
            place.right += grow_x;
            place.bottom += grow_y;
            place_window(item(id), place);
        };
        for (int id : growing_controls)
            move(id, 0, 0, change.cx, change.cy);
        for (int id : lower_controls)
            move(id, 0, change.cy, 0, 0);
        for (int id : corner_controls)
            move(id, change.cx, change.cy, 0, 0);
        applied_ = growth;
        // The ground that the controls left, and their borders, which lie outside what they paint themselves.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    library_reader reader_;
    // Owned by the model; valid until the model is next reset.
    album_node* selected_ = nullptr;
    bool rebuilding_ = false;
    bool rebuild_again_ = false;
    RECT opening_{};
    // The growth over opening_ that the controls have been moved by so far.
    SIZE applied_{};
};

// One table serves the window's buttons, through on_command, and the action set below. Closing has
// no button id here.
constexpr window_command<album_list_window> album_list_commands[] = {
    window_command<album_list_window>::of<&album_list_window::edit_views>(IDC_ALBUM_SETTINGS, L"앨범리스트 설정"),
    window_command<album_list_window>::of<&album_list_window::play>(IDC_ALBUM_PLAY, L"앨범리스트 재생"),
    window_command<album_list_window>::of<&album_list_window::add>(IDC_ALBUM_ADD, L"앨범리스트 추가"),
    window_command<album_list_window>::action(L"앨범리스트 닫기", album_list_window::close_if_open),
};

constexpr auto album_list_action_items = action_items_of<album_list_commands>();

void album_list_window::on_command(int id, int code) {
    switch (id) {
    case IDC_ALBUM_VIEW:
        if (code == CBN_SELCHANGE)
            rebuild();
        return;
    case IDC_ALBUM_FILTER:
        if (code == EN_CHANGE) {
            // EM_LIMITTEXT limits what the user enters but not text set by a program, so the
            // length is cut here too.
            tree().set_filter(text(IDC_ALBUM_FILTER).substr(0, longest_filter));
            rebuild();
        }
        return;
    default:
        run_button_command<album_list_window>(*this, album_list_commands, id);
    }
}

} // namespace

album_tree& shared_album_tree() {
    static album_tree tree;
    return tree;
}

void open_album_list_window() {
    album_list_window::open_only([] { return new album_list_window; });
}

album_list_actions::album_list_actions()
    : table_action_set(album_list_set_id, album_list_scope, album_list_action_items) {}
