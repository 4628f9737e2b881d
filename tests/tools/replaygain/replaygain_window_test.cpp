#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tools/replaygain/resource.h"

#include <commctrl.h>

#include <gmock/gmock.h>

namespace {

menu_group& scanner_menu() {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Replaygain_Scanner"))
            return *group.release(); // static
    throw std::runtime_error("no scanner menu");
}

} // namespace

TEST(replaygain_scanner, scans_the_selected_rows_and_gives_the_gains_to_their_playlist) {
    kit::loaded_libraries libraries(kit::stage::started);
    play_manager* player = core::get_player(true);
    ASSERT_NE(player, nullptr);
    playlist* list = player->add_playlist(L"검사 목록", true);
    ASSERT_NE(list, nullptr);
    list->set_name(L"다른 이름"); // the window follows the playlist by its id
    const std::wstring files[] = {kit::fixtures::named(L"하나.tta", kit::fixtures::encoded(L"tta", kit::noise(60, 1))),
                                  kit::fixtures::named(L"둘.tta", kit::fixtures::encoded(L"tta", kit::noise(60, 2)))};
    for (const std::wstring& file : files)
        ASSERT_TRUE(list->add(file.c_str()));
    ASSERT_TRUE(kit::wait_until([&] { return list->count() == 2 && !list->is_busy(); }));
    list_info stream{.path = L"http://example.com/radio"};
    std::vector<list_info*> selection = {list->entry_at(0), &stream, list->entry_at(1)};
    config_section(L"vumo_dsp_replaygain.dll").write_int(L"scan_mode", 1);

    scanner_menu().execute(0, selection);
    HWND window = kit::wait_for_window(L"Replaygain (확장)");
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_ENTRIES)), 2);
    EXPECT_TRUE(scanner_menu().is_disabled(0));
    kit::screenshot(L"replaygain_scanner", window);

    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SCAN, 0); },
                   [&] {
                       HWND progress = kit::wait_for_window(
                           [&](HWND candidate) { return candidate != window && GetDlgItem(candidate, IDC_SCAN_FILE); });
                       kit::screenshot(L"replaygain_progress", progress);
                       if (!kit::wait_until([&] { return !IsWindow(progress); }))
                           throw std::runtime_error("the scan does not end");
                   });
    EXPECT_THAT(kit::read_file(kit::program_path(L"events.txt")),
                testing::EndsWith("\nReplaygain 검사가 자동 완료될 때\n"));
    for (int index = 0; index < 2; ++index) {
        const list_info& entry = *list->entry_at(index);
        EXPECT_LT(entry.track_gain, -1) << index;
        EXPECT_NE(entry.album_gain, 0) << index;
        EXPECT_GT(entry.album_peak, 0.3) << index;
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_EQ(config_section(L"vumo_dsp_replaygain.dll").read(L"scan_mode"), L"1");

    std::vector<list_info*> first = {list->entry_at(0)};
    scanner_menu().execute(1, first);
    EXPECT_EQ(list->entry_at(0)->track_gain, 0);
    bool has_gain = false;
    for (const auto& [key, value] : kit::mutagen::ape_fields(files[0]))
        has_gain = has_gain || (key.starts_with("replaygain_") && !value.empty());
    EXPECT_FALSE(has_gain);
}
