// The options pages "Cast" and "Record", shown as the options window shows them.
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "contracts/config_page.h"
#include "session/capture/player_tap.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// Builds the container for the page of this name and then looks up the page component itself, so
// that tests can work the controls through shown() and call apply() on `page`. `page` is null if
// no registered page has the name, and shown() dereferences it.
class shown_page {
public:
    explicit shown_page(const wchar_t* name) {
        container.emplace(nullptr, name);
        container->create(nullptr, false, nullptr);
        page = find_component<config_page>([&](config_page& each) {
                   return std::wstring(each.get_name()) == name;
               }).release();
    }
    // Runs before the members are destroyed, while the container still exists to name its window.
    ~shown_page() { DestroyWindow(container->hwnd); }

    // Throws std::bad_cast if the page is not a form.
    form& shown() const { return dynamic_cast<form&>(*page); }

    std::optional<config_container> container;
    config_page* page = nullptr;
};

class cast_page : public testing::Test {
protected:
    form& shown() const { return view.shown(); }

    // The libraries are loaded before the page is built. Members are destroyed in reverse, so the
    // page's window is gone before the libraries are let go.
    kit::loaded_libraries libraries{kit::stage::initialised};
    shown_page view{L"Cast"};
    config_page* page = view.page;
};

TEST_F(cast_page, masks_the_password_and_stores_what_it_checked) {
    ASSERT_TRUE(page);
    const HWND password = shown().item(1012);
    ASSERT_TRUE(password);
    // A password character other than 0 is drawn in place of each letter. It changes only the
    // drawing, so text() still returns the real text.
    EXPECT_NE(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_EQ(shown().text(1012), L"tobrakil");
    kit::activate(view.container->hwnd);
    kit::screenshot(L"cast_page", view.container->hwnd);

    shown().set_text(1012, L"새 비밀");
    shown().set_text(1010, L"8123");
    shown().set_text(1038, L"live.mp3");
    page->apply();
    EXPECT_EQ(settings.get().cast_password, L"새 비밀");
    EXPECT_EQ(settings.get().cast_port, 8123);
    EXPECT_EQ(settings.get().cast_mount, L"live.mp3");
    EXPECT_EQ(settings.get().cast.encoder, L"vumo_enc_lame.dll");
}

TEST_F(cast_page, refuses_a_low_port_for_the_internal_server_and_stores_nothing) {
    shown().set_text(1010, L"80");
    // The name is a valid change beside the refused port. It must not be stored either, so the
    // page has to check before it stores anything.
    shown().set_text(1041, L"바뀐 이름");
    // apply() does not return while its message box is open, so the box has to be closed from
    // beside it.
    kit::meanwhile([&] { page->apply(); },
                   [] {
                       const HWND box = kit::wait_for_window(L"VuMo Player");
                       PostMessageW(box, WM_CLOSE, 0, 0);
                   });
    EXPECT_EQ(settings.get().cast_port, 8000);
    EXPECT_EQ(settings.get().cast_name, L"");
}

// What the field shows, what the settings hold and what the next start reads are one number, or the page says no.
TEST(cast_page_numbers, are_kept_only_within_their_range_and_read_back_as_shown) {
    constexpr wchar_t high_port[] = L"포트는 65535 이하로 설정하세요";
    constexpr wchar_t listeners[] = L"청취자 수는 1에서 100000 사이로 설정하세요";
    // A refused row keeps the defaults 8000 and 100. The large ports would slip through a narrower
    // number: 70000 cut to 16 bits is 4464, a valid port, and 4294967296 cut to 32 bits is 0,
    // which would bring the message for low ports.
    const struct row {
        int field;
        std::string typed;
        std::wstring message; // empty where it is kept
        int kept_port, kept_clients;
    } rows[] = {
        {1010, "70000", high_port, 8000, 100},
        {1010, "1000000000000", high_port, 8000, 100},
        {1010, "4294967296", high_port, 8000, 100},
        {1010, "65535", L"", 65535, 100},
        {1010, "999", L"포트는 1000이상으로 설정하세요\n보통 8000 이상이 안전합니다", 8000, 100},
        {1035, "1000000000000", listeners, 8000, 100},
        {1035, "0", listeners, 8000, 100},
        {1035, "100000", L"", 8000, 100000},
    };
    for (const row& row : rows) {
        const std::string name = std::to_string(row.field) + " " + row.typed;
        // Both are optional so that a row can end them and start them again halfway, with the page
        // always ended before the libraries.
        std::optional<kit::loaded_libraries> libraries(kit::stage::initialised);
        std::optional<shown_page> view(L"Cast");
        kit::activate(view->container->hwnd);
        const HWND edit = view->shown().item(row.field);
        kit::click(kit::centre_of(edit));
        // With everything selected, the typed digits replace the number shown instead of joining
        // it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        // The fields take no more digits than they have room for: longer numbers come from another program.
        if (row.typed.size() <= 6)
            kit::type_text(row.typed);
        else
            SetWindowTextW(edit, from_utf8(row.typed).c_str());
        // Typed keys reach the field through the message queue. An apply() before they have
        // arrived would check the old number.
        ASSERT_TRUE(kit::wait_until([&] { return view->shown().text(row.field) == from_utf8(row.typed); })) << name;

        if (row.message.empty())
            view->page->apply();
        else
            EXPECT_EQ(kit::message_shown_by([&] { view->page->apply(); }), row.message) << name;
        EXPECT_EQ(settings.get().cast_port, row.kept_port) << name;
        EXPECT_EQ(settings.get().cast_client, row.kept_clients) << name;

        // This stands for the next start of the program. settings.set({}) puts the values in
        // memory back to their defaults, so what the new page shows can only come from what was
        // stored.
        view.reset();
        libraries.reset();
        settings.set({});
        libraries.emplace(kit::stage::initialised);
        view.emplace(L"Cast");
        EXPECT_EQ(view->shown().text(1010), std::to_wstring(row.kept_port)) << name;
        EXPECT_EQ(view->shown().text(1035), std::to_wstring(row.kept_clients)) << name;
        view.reset();
        libraries.reset();
        // File and memory are both cleared, so that the next row begins with the defaults.
        // Otherwise the 65535 kept by the fourth row would still be the port where the fifth
        // expects 8000.
        DeleteFileW(kit::program_path(L"vumo_player.ini").c_str());
        settings.set({});
    }
}

TEST_F(cast_page, finding_the_address_of_an_outside_server_says_that_it_is_typed) {
    // BM_SETCHECK neither clears the other button of a pair nor notifies the page, so both are set
    // by hand.
    SendMessageW(shown().item(1027), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(shown().item(1028), BM_SETCHECK, BST_CHECKED, 0);
    shown().set_text(1034, L"radio.example");
    EXPECT_EQ(kit::message_shown_by([&] { SendMessageW(shown().hwnd, WM_COMMAND, 1031, 0); }),
              L"주소 찾기는 내부 서버로 방송할 때 이 컴퓨터의 주소를 찾습니다\n외부 서버의 주소는 직접 입력하십시오");
    EXPECT_EQ(shown().text(1034), L"radio.example");
}

// The playback thread formats the cast title of each track that starts, while Apply may be replacing it. The titles
// are long enough for the heap to give each its own pages, which go back to the system when the text is freed: a
// title read from a text that Apply has let go faults, or reads letters of neither.
TEST_F(cast_page, applies_a_title_that_the_playback_thread_reads_whole) {
    // The texts differ in letter and in length, about 1.2 and 1.4 million bytes, so a mixture of
    // them equals neither.
    const std::wstring titles[] = {std::wstring(600'000, L'가'), std::wstring(700'000, L'나')};
    // Applied before the thread starts, so that its first read already finds one of the two
    // titles.
    shown().set_text(1022, titles[0]);
    page->apply();
    player_tap tap(true);
    list_info track;
    track.path = L"C:\\music\\노래.mp3";
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0, torn = 0;
    std::thread playback([&] {
        while (!done) {
            tap.on_track_start(nullptr, track, false);
            std::wstring heard;
            {
                // The test's own copy is made under the engine's lock, so that this read cannot
                // itself tear the text.
                auto_sync hold(engine.lock);
                heard = engine.current_title;
            }
            if (heard != titles[0] && heard != titles[1])
                ++torn;
            ++reads;
        }
    });
    // The first round applies titles[1], since titles[0] is in place already, so every round
    // replaces the text with the other one.
    for (int apply = 1; apply <= 20; ++apply) {
        shown().set_text(1022, titles[apply % 2]);
        page->apply();
    }
    // The thread uses locals of this test, so it is joined before they go. No ASSERT may return
    // between its start and the join, because destroying a std::thread that is not joined ends the
    // program.
    done = true;
    playback.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " titles";
}

TEST(record_page, stores_the_fades_and_the_silence_trim_and_refuses_an_empty_folder) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    shown_page record(L"Record");
    ASSERT_TRUE(record.page);
    form& page = record.shown();
    EXPECT_EQ(page.text(1013), L"날짜+시간(yyyy-mm-dd hh:mm:ss)");
    EXPECT_EQ(page.selected_text(1025), L"MP3 Encoder (Based LAME)");
    kit::activate(record.container->hwnd);
    kit::screenshot(L"record_page", record.container->hwnd);

    page.set_checked(1015, true);
    page.set_slider_pos(1017, 1500);
    page.set_checked(1021, true);
    page.set_slider_pos(1023, -55);
    record.page->apply();
    EXPECT_TRUE(settings.get().record_fade);
    EXPECT_EQ(settings.get().record_fade_length, 1500);
    EXPECT_TRUE(settings.get().record_remove_silence);
    EXPECT_EQ(settings.get().record_remove_silence_db, -55);

    // The folder is emptied and the fade is changed with it. The refusal has to cover the whole
    // page: the 1500 of the first apply() stays and 100 is not stored.
    page.set_text(1050, L"");
    page.set_slider_pos(1017, 100);
    kit::meanwhile([&] { record.page->apply(); },
                   [] { PostMessageW(kit::wait_for_window(L"VuMo Player"), WM_CLOSE, 0, 0); });
    EXPECT_EQ(settings.get().record_fade_length, 1500);
}

} // namespace
