/*
 * Runs searches in the find dialog and uses its buttons on the hits, with the player and its
 * playlists in the same process. The fixture starts the player, adds a second playlist, opens the
 * dialog and then fills both lists, so each test begins with four known entries and no search
 * done. Hits are read from the list control, and their effects from the playlists, the queue and
 * the player. The last test also slows a search down through a message hook, so that it can be
 * interrupted at a known point.
 */
#include "common/services/table_menu_group.h"
#include "contracts/view_source.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/app_settings.h"
#include "ui/dialogs/resource.h"

#include <atomic>
#include <string>
#include <utility>

namespace {

// Holds the entries the tool was last run on, so that a test can compare them by address with
// those in the playlist.
std::vector<list_info*> given_to_tool;
constexpr menu_item tool_items[] = {{L"&Z tool", [](const std::vector<list_info*>& rows) { given_to_tool = rows; }}};
// Registered while the program's statics are set up, before a test starts a player. The & in the
// item's name makes Z its key in the menu.
static_component_registrar<table_menu_group> tool_menu(L"Test Tool", menu_position::playlist, tool_items);

// Two playlists, of which the first is the active one.
class find_dialog : public testing::Test {
protected:
    // The word moon lies in a title, in an album and in a path, with differing case, so that the
    // choice of fields changes the hits. The last entry is the one made as a real sound file, and
    // so the one the tests play.
    find_dialog() {
        add(first, {.path = L"C:\\moon\\a.mp3", .title = L"Moon River"});
        add(first, {.path = L"C:\\b.mp3", .title = L"Sun", .album = L"Honeymoon"});
        add(second, {.path = L"C:\\c.mp3", .title = L"Star"});
        add(second, {.path = tone_file(L"d", 440, 30), .title = L"달 moon"});
    }

    // The entry ends with this call, so tests take entries from the playlist through entry_at and
    // do not keep this address.
    static void add(playlist& list, list_info entry) { list.add_entries({&entry}); }
    HWND hits() const { return GetDlgItem(dialog, IDC_HITS); }

    texts find(const std::wstring& keyword) const {
        set_text(dialog, IDC_KEYWORD, keyword);
        press(dialog, IDC_FIND);
        return column_of(hits(), 0);
    }

    void press_on(int row, int button) const {
        select_row(hits(), row);
        press(dialog, button);
    }

    std::vector<list_info*> queue() const {
        std::vector<list_info*> entries;
        std::vector<playlist*> owners;
        program.player().get_queue(entries, owners);
        return entries;
    }

    // Members are set up in this order: the player must run before a playlist can be added, and
    // both must exist before the dialog opens.
    running_window program;
    playlist& first = program.list();
    playlist& second = *program.player().add_playlist(L"둘째", false);
    HWND dialog = open_dialog(menu_command::find, L"찾기");
};

// The search of many playlists takes one for each tick of its progress window's timer. While this lives, the ticks are
// taken from the thread's queue without a step, once the window shows `from_list`, so that a search cannot end before
// the test's cancel or close arrives, however long the machine keeps the test from sending it.
class held_search {
public:
    // The hook covers the thread that creates this object, so that has to be the thread whose
    // message loop runs the search.
    explicit held_search(std::wstring from_list)
        : hook_(SetWindowsHookExW(WH_GETMESSAGE, hold, nullptr, GetCurrentThreadId())) {
        from_list_ = std::move(from_list);
        steps_held_ = 0;
    }
    ~held_search() { UnhookWindowsHookEx(hook_); }
    held_search(const held_search&) = delete;
    held_search& operator=(const held_search&) = delete;

    // How many steps have been held back.
    int steps_held() const { return steps_held_; }

private:
    static LRESULT CALLBACK hold(int code, WPARAM removed, LPARAM message_pointer) {
        auto& message = *reinterpret_cast<MSG*>(message_pointer);
        // Only messages being removed count, since one that is merely peeked at stays queued and
        // would be met again. A tick turned into WM_NULL is dispatched without effect.
        if (code == HC_ACTION && removed == PM_REMOVE && message.message == WM_TIMER &&
            kit::title_of(message.hwnd) == L"트랙 찾기" && text_of(message.hwnd, IDC_PROGRESS_PLAYLIST) == from_list_) {
            message.message = WM_NULL;
            ++steps_held_;
        }
        return CallNextHookEx(nullptr, code, removed, message_pointer);
    }

    // A hook procedure gets no pointer to an object, so its state is static and one held_search
    // can be in use at a time.
    static inline std::wstring from_list_;
    static inline std::atomic<int> steps_held_;
    HHOOK hook_;
};

} // namespace

TEST_F(find_dialog, searches_the_chosen_fields_and_playlists_and_remembers_them) {
    // Typed without a click first, which also shows that the keyword field has the focus. MOON
    // matches Moon River by its title and Sun by its album Honeymoon; the second playlist is not
    // searched yet.
    kit::type_text("MOON");
    kit::press_key("Return");
    EXPECT_TRUE(kit::wait_until([&] { return column_of(hits(), 0) == texts{L"Moon River", L"Sun"}; }));

    // Each press turns a tick over: the album is no longer searched, which drops Sun, and all
    // playlists are, which brings in 달 moon.
    press(dialog, IDC_BY_ALBUM);
    press(dialog, IDC_IN_ALL_LISTS);
    EXPECT_EQ(find(L"moon"), (texts{L"Moon River", L"달 moon"}));
    EXPECT_EQ(column_of(hits(), 1), (texts{first.get_name(), L"둘째"}));
    kit::screenshot(L"find", dialog);

    SetWindowPos(dialog, nullptr, 500, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    kit::press_key("Escape");
    ASSERT_TRUE(wait_until_closed(dialog));
    EXPECT_EQ(app_section().read(L"find_dialog"), L"500,200");
    dialog = open_dialog(menu_command::find, L"찾기");
    EXPECT_EQ(screen_rect_of(dialog).left, 500);
    // The ticks are not set again, so the same two hits show that the choices outlived the dialog.
    EXPECT_EQ(find(L"moon"), (texts{L"Moon River", L"달 moon"}));
}

TEST_F(find_dialog, a_hit_is_added_queued_played_and_gone_to) {
    press(dialog, IDC_IN_ALL_LISTS);
    // The rows are Moon River and Sun from the first playlist and 달 moon from the second.
    ASSERT_EQ(find(L"moon").size(), 3u);
    // Row 0 is already in the active playlist, so the count stays at 2; row 2 comes from the other
    // one and is appended as the third entry.
    press_on(0, IDC_HIT_ADD);
    EXPECT_EQ(first.count(), 2);
    press_on(2, IDC_HIT_ADD);
    ASSERT_EQ(first.count(), 3);
    EXPECT_EQ(first.entry_at(2)->title, L"달 moon");

    press_on(1, IDC_HIT_ENQUEUE);
    // The queue must hold the very entry in the playlist, not a copy.
    EXPECT_EQ(queue(), std::vector{first.entry_at(1)});

    press_on(2, IDC_HIT_PLAY);
    EXPECT_TRUE(wait_for_title(program.main, L"달 moon"));
    EXPECT_EQ(program.player().get_playing_playlist(), &second);

    press_on(2, IDC_HIT_GO_TO);
    std::vector<list_info*> selected;
    find_component<view_source>([](view_source& view) { return view.is_main_list(); })->get_selected_data(selected);
    EXPECT_EQ(selected, std::vector{second.entry_at(1)});
}

TEST_F(find_dialog, the_context_menu_runs_a_tool_on_the_hit) {
    find(L"Sun");
    kit::meanwhile([&] {
        kit::click(kit::point_in(hits(), 30, 8), kit::button::right);
        // #32768 is the window class of menus. The key may be pressed only once the menu is up.
        kit::wait_for_window(L"#32768");
        kit::press_key("z");
    });
    EXPECT_TRUE(kit::wait_until([&] { return given_to_tool == std::vector{first.entry_at(1)}; }));
}

TEST_F(find_dialog, a_hit_whose_entry_or_playlist_is_gone_says_so) {
    press(dialog, IDC_IN_ALL_LISTS);
    const texts found = find(L"moon");
    // Row 0 loses its entry while its playlist remains; row 2 loses the whole playlist. Both kinds
    // of hit must be noticed before the entry is used.
    first.clear();
    program.player().set_active_playlist(second.get_id());
    program.player().remove_playlist(second.get_id());
    for (int row : {0, 2})
        for (int button : {IDC_HIT_ADD, IDC_HIT_ENQUEUE, IDC_HIT_PLAY, IDC_HIT_GO_TO})
            EXPECT_EQ(kit::message_shown_by([&] { press_on(row, button); }),
                      L"이 트랙은 찾은 뒤에 목록에서 빠졌습니다: 다시 찾아 보십시오");
    EXPECT_EQ(column_of(hits(), 0), found);
    EXPECT_EQ(first.count(), 0);
    EXPECT_TRUE(queue().empty());
    EXPECT_FALSE(program.player().is_playing());
}

// A search or a button that finds nothing to act on says why, and leaves the list empty or as it was.
TEST_F(find_dialog, a_search_or_a_button_with_nothing_to_act_on_says_why) {
    const struct {
        const wchar_t* keyword;
        int button;
        const wchar_t* said;
        std::size_t hits_after;
    } cases[] = {
        {L"", IDC_HIT_GO_TO, L"먼저 찾을 단어를 입력하고 찾기를 누르십시오", 0},
        {L"", IDC_FIND, L"찾을 단어를 입력하십시오", 0},
        {L"zzz", IDC_FIND, L"찾는 단어가 들어 있는 트랙이 없습니다: zzz", 0},
        {L"moon", IDC_HIT_PLAY, L"먼저 찾은 트랙을 목록에서 선택하십시오", 2},
        {L"moon", IDC_HIT_GO_TO, L"먼저 찾은 트랙을 목록에서 선택하십시오", 2},
    };
    for (const auto& [keyword, button, said, hits_after] : cases) {
        SCOPED_TRACE(said);
        // The hits are prepared beforehand only where the button acts on them. A Find button is
        // itself the thing under test, and an empty keyword stands for a dialog in which nothing
        // was searched.
        if (button != IDC_FIND && *keyword)
            find(keyword);
        set_text(dialog, IDC_KEYWORD, keyword);
        EXPECT_EQ(kit::message_shown_by([&] { press(dialog, button); }), said);
        EXPECT_EQ(column_of(hits(), 0).size(), hits_after);
    }
    EXPECT_FALSE(program.player().is_playing());
}

TEST_F(find_dialog, a_long_search_can_be_cancelled_or_closed) {
    press(dialog, IDC_IN_ALL_LISTS);
    add(*program.player().add_playlist(L"셋째", false), {.path = L"C:\\moon.mp3"});
    // Three hits from the fixture's playlists and one from the new one.
    EXPECT_EQ(find(L"moon").size(), 4u);

    constexpr std::size_t many = 1000;
    // With one hit in each of these playlists, a complete search would give 1,004 hits.
    for (std::size_t count = 0; count < many; ++count)
        add(*program.player().add_playlist(L"다음", false), {.path = L"C:\\moon.mp3"});
    const auto wait_for_progress = [] {
        return kit::wait_for_window([](HWND window) {
            return kit::title_of(window) == L"트랙 찾기" && text_of(window, IDC_PROGRESS_PLAYLIST) == L"다음";
        });
    };
    const held_search held(L"다음");
    texts found;
    kit::meanwhile([&] { found = find(L"moon"); },
                   [&] {
                       const HWND progress = wait_for_progress();
                       kit::screenshot(L"find_progress", dialog);
                       PostMessageW(progress, WM_COMMAND, IDC_PROGRESS_CANCEL, 0);
                   });
    // More than 4 hits show that the search had reached the many playlists and that a cancel keeps
    // what was found; fewer than 1,000 show that it was cut short.
    EXPECT_GT(found.size(), 4u);
    EXPECT_LT(found.size(), many);
    // Makes sure the hook really held ticks back, so that the result does not rest on a lucky
    // moment.
    EXPECT_GT(held.steps_held(), 0) << "the search was not held until the cancel";

    kit::meanwhile([&] { find(L"moon"); },
                   [&] {
                       wait_for_progress();
                       // The close goes to the dialog, not to the progress window, and must end
                       // the search as well, or the first callable would not return.
                       PostMessageW(dialog, WM_CLOSE, 0, 0);
                   });
    EXPECT_FALSE(IsWindow(dialog));
    program.player().remove_all_playlists();
}
