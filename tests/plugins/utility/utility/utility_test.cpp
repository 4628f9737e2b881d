#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "plugins/utility/vumo_utility/resource.h"
#include "plugins/utility/vumo_utility/utility_launch.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <shellapi.h>

#include <gmock/gmock.h>

namespace {

using texts = std::vector<std::wstring>;

constexpr int entry_list = IDC_ENTRIES, name_edit = IDC_NAME, target_edit = IDC_TARGET, add_button = IDC_ADD,
              change_button = IDC_CHANGE, delete_button = IDC_DELETE;

const config_section settings(L"vumo_utility.dll");

menu_group& utility_menu() {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Utility Menu"))
            return *group.release(); // static
    throw std::runtime_error("no utility menu");
}

texts captions() {
    texts shown;
    menu_group& menu = utility_menu();
    for (int index = 0; index < menu.get_count(); ++index) {
        const wchar_t* caption = nullptr;
        menu.get_caption(index, &caption);
        shown.emplace_back(caption);
    }
    return shown;
}

struct launched {
    std::wstring file, parameters;
};
std::vector<launched> launches;

HINSTANCE WINAPI record_launch(HWND, const wchar_t*, const wchar_t* file, const wchar_t* parameters, const wchar_t*,
                               int) {
    launches.push_back({or_empty(file), or_empty(parameters)});
    return reinterpret_cast<HINSTANCE>(33);
}

// Each of its arguments on a line of its own, as the C runtime of a Windows program receives them.
CHILD_SCRIPT(echo_arguments) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string lines;
    for (int index = 1; index < count; ++index)
        lines += to_utf8(arguments[index]) + "\n";
    LocalFree(arguments);
    kit::write_file(kit::temp_path(L"echo.partial"), lines);
    MoveFileW(kit::temp_path(L"echo.partial").c_str(), kit::temp_path(L"echo.txt").c_str());
}

TEST(utility_menu, offers_the_built_in_searches_without_settings_and_the_stored_entries_with_them) {
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        EXPECT_EQ(captions(),
                  (texts{L"유틸리티|다음(앨범)", L"유틸리티|다음(아티스트)", L"유틸리티|네이버(아티스트)",
                         L"유틸리티|Gracenote(아티스트)", L"유틸리티|벅스뮤직(앨범)", L"유틸리티|벅스뮤직(아티스트)"}));
    }
    settings.write(L"name3", L"경로 없음"); // a name without a target is skipped
    settings.write(L"name7", L"일곱");
    settings.write(L"path7", L"notepad.exe");
    kit::loaded_libraries libraries(kit::stage::initialised);
    EXPECT_EQ(captions(), (texts{L"유틸리티|일곱"}));
}

TEST(utility_menu, a_hostile_title_reaches_the_program_as_one_argument) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    settings.write(L"name0", L"메아리");
    settings.write(L"path0",
                   std::wstring(program) + L",--gtest_filter=child_script.echo_arguments \"%title%\" %album%");
    kit::loaded_libraries libraries(kit::stage::initialised);

    const std::wstring hostile = LR"(a" & calc.exe ,"b\" %artist% \\)";
    list_info first{.path = L"C:\\음악\\a.mp3", .artist = L"가수", .title = hostile};
    list_info second{.title = L"다른 곡"};
    utility_menu().execute(0, {&first, &second});

    const std::wstring echo = kit::temp_path(L"echo.txt");
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(echo); }));
    EXPECT_EQ(kit::read_file(echo), "--gtest_filter=child_script.echo_arguments\n" + to_utf8(hostile) + "\n")
        << "the album, empty, adds nothing";
}

TEST(utility_menu, addresses_carry_the_fields_percent_encoded_and_programs_take_only_their_own_words) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring artist = L"가수 & \"friends\"/?=#%20";
    const list_info track{.path = L"C:\\음악\\a b.mp3", .artist = artist, .album = L""};
    const std::string expected_value =
        kit::python("import urllib.parse; print(urllib.parse.quote(sys.argv[1], safe='-._~'))", {to_utf8(artist)});

    const auto address = launch_of(L"HTTP://search.example/find?q=%artist%&x=1", track);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->file, L"iexplore");
    EXPECT_EQ(address->parameters, L"HTTP://search.example/find?q=" + from_utf8(expected_value) + L"&x=1");

    struct row {
        const wchar_t* target;
        std::optional<shell_launch> expected;
    };
    const row rows[] = {
        {L"C:\\tools\\tag.exe,%file%", shell_launch{L"C:\\tools\\tag.exe", L"\"C:\\음악\\a b.mp3\""}},
        {L"C:\\tools\\tag.exe", shell_launch{L"C:\\tools\\tag.exe", L""}},
        {L"notepad.exe,-x %artist%,dropped", shell_launch{L"notepad.exe", L"-x " + quoted_argument(artist)}},
        {L"%album%", std::nullopt},
        {L"%artist%,x", std::nullopt}, // no tag chooses the program
    };
    for (const row& each : rows)
        EXPECT_EQ(launch_of(each.target, track), each.expected) << testing::PrintToString(std::wstring(each.target));

    kit::replace_import(L"vumo_utility.dll", L"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&record_launch));
    launches.clear();
    const list_info first{.album = L"봄"}, second{.album = L"여름"};
    utility_menu().execute(0, {const_cast<list_info*>(&first), const_cast<list_info*>(&second)});
    utility_menu().execute(0, {});
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].file, L"iexplore");
    EXPECT_EQ(launches[0].parameters, L"http://search.daum.net/dsa/search?w=musictab&m=album&q=%EB%B4%84");
}

class utility_page : public testing::Test {
protected:
    // The libraries are loaded here, so that a test may store entries before they are read.
    void open_page() {
        if (!libraries)
            libraries.emplace(kit::stage::initialised);
        container.emplace(L"Others", L"Utility");
        container->create(nullptr, false, nullptr);
        kit::activate(container->hwnd);
        for (auto candidate : components<config_page>())
            if (candidate->get_name() == std::wstring_view(L"Utility"))
                page = dynamic_cast<form*>(candidate.release());
        ASSERT_TRUE(page && page->hwnd);
    }

    // Returns the message that the command shows, if any.
    std::wstring command(int button) {
        std::wstring complaint;
        kit::meanwhile([&] { SendMessageW(page->hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); },
                       [&] {
                           const HWND box = find_message_box();
                           if (!box)
                               return;
                           complaint = window_text(GetDlgItem(box, 0xFFFF));
                           PostMessageW(box, WM_COMMAND, IDOK, 0);
                       });
        return complaint;
    }

    HWND find_message_box() {
        HWND found = nullptr;
        (void)kit::wait_until(
            [&] {
                for (HWND window : kit::visible_windows(GetCurrentProcessId()))
                    if (kit::title_of(window) == L"Vu Mo Player")
                        found = window;
                return found != nullptr;
            },
            1500);
        return found;
    }

    void select_row(int row) {
        page->select(entry_list, row);
        SendMessageW(page->hwnd, WM_COMMAND, MAKEWPARAM(entry_list, LBN_SELCHANGE), 0);
    }

    std::wstring typed(const std::wstring& name, const std::wstring& target, int button) {
        page->set_text(name_edit, name);
        page->set_text(target_edit, target);
        return command(button);
    }

    texts names() const {
        texts shown;
        for (int row = 0; row < page->choice_count(entry_list); ++row)
            shown.push_back(page->choice_text(entry_list, row));
        return shown;
    }

    static texts stored(int count) {
        texts values;
        for (int number = 0; number < count; ++number)
            values.push_back(settings.read((L"name" + std::to_wstring(number)).c_str(), L"?") + L"=" +
                             settings.read((L"path" + std::to_wstring(number)).c_str(), L"?"));
        return values;
    }

    std::optional<kit::loaded_libraries> libraries;
    std::optional<config_container> container;
    form* page = nullptr;
};

TEST_F(utility_page, adds_changes_and_deletes_entries_and_stores_them_on_apply) {
    open_page();
    select_row(0);
    EXPECT_EQ(page->text(name_edit), L"다음(앨범)");
    EXPECT_EQ(typed(L"네이버(아티스트)", L"", add_button), L"경로를 입력하세요");
    EXPECT_EQ(typed(L"", L"x.exe", add_button), L"이름을 입력하세요");
    EXPECT_EQ(typed(L"GRACENOTE(아티스트)", L"x.exe", add_button), L"이름이 중복되었습니다");
    EXPECT_EQ(typed(L"메모장", L"notepad.exe,%file%", add_button), L"");
    EXPECT_EQ(names().size(), 7u);

    select_row(1);
    EXPECT_EQ(typed(L"메모장", L"notepad.exe", change_button), L"") << "another entry's name is accepted";
    EXPECT_EQ(names()[1], L"메모장");
    kit::screenshot(L"utility_page", container->hwnd);

    for (int row : {6, 5, 2}) {
        select_row(row);
        command(delete_button);
    }
    dynamic_cast<config_page*>(page)->apply();
    EXPECT_EQ(
        stored(5),
        (texts{L"다음(앨범)=http://search.daum.net/dsa/search?w=musictab&m=album&q=%album%", L"메모장=notepad.exe",
               L"Gracenote(아티스트)=http://www.gracenote.com/gn_korea/music/search-adv.html?q=&qartist=%artist%",
               L"벅스뮤직(앨범)=http://music.bugs.co.kr/artist/s_artist.asp?s_kind=album&keyword=%album%", L"?=?"}));
    EXPECT_THAT(captions(), testing::Contains(L"유틸리티|메모장"));

    while (!names().empty()) {
        select_row(0);
        command(delete_button);
    }
    dynamic_cast<config_page*>(page)->apply();
    EXPECT_EQ(stored(2), (texts{L"?=?", L"?=?"}));
}

TEST_F(utility_page, reset_stores_the_built_in_searches_at_once) {
    settings.write(L"name0", L"하나");
    settings.write(L"path0", L"x.exe");
    open_page();
    dynamic_cast<config_page*>(page)->reset();
    EXPECT_EQ(names().size(), 6u);
    EXPECT_EQ(stored(1), (texts{L"다음(앨범)=http://search.daum.net/dsa/search?w=musictab&m=album&q=%album%"}));
}

TEST_F(utility_page, an_apply_without_changes_keeps_the_settings_file_byte_for_byte) {
    kit::store_settings(L"vumo_utility.dll", L"name0=하나\npath0=x.exe,%file%\nname1=둘\n"
                                             L"path1=http://127.0.0.1/?q=%artist%");
    const std::string before = kit::settings_file();

    open_page();
    ASSERT_EQ(names(), (texts{L"하나", L"둘"}));
    dynamic_cast<config_page*>(page)->apply();

    EXPECT_EQ(kit::settings_file(), before);
}

} // namespace
