// A user's album from the CD to the speakers, through the installed program's own windows, menus and dialogs: the
// disc plays and is ripped, scanned for ReplayGain, taken into the library and renamed by the tag manager; the
// library's search window finds the files under their new names and plays them while they are broadcast through the
// internal server; the stream ripper saves the station with a cue sheet, the splitter cuts the saved file by it, and
// the pieces play; at the exit the library's file holds the album as renamed. Each step is judged on its own, by
// ffmpeg, mutagen, curl, xmllint, the file system and the sound sink.
#include "common/core/handles.h"
#include "common/core/text.h"
#include "tests/end_to_end/control_ids.h"
#include "tests/kit/judges.h"
#include "tests/kit/recorder.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/cdda/fake_drive.h"
#include "tests/ui/main_window/main_window_support.h"

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Each track is a tone of its own, a third as loud as the one before.
struct track {
    const char* title;
    double hertz;
    double amplitude;
};

constexpr track album[] = {{"Spring", 440, 0.5}, {"Summer", 660, 0.25}, {"Autumn", 880, 0.125}};
constexpr double track_seconds = 8;
constexpr const char* album_title = "Seasons";
constexpr const char* performer = "Quartet";

kit::sound sound_of(const track& which) {
    return kit::silence(0.2) + kit::tone(which.hertz, track_seconds - 0.2, which.amplitude);
}

// The image that the aid library of this folder serves as drive E:.
void burn_disc(const std::wstring& program_folder) {
    std::string toc, audio, text;
    for (int index = 0; const track& song : album) {
        toc += std::to_string(index + 1) + ' ' + std::to_string(audio.size() / fake_cd::sector_bytes) + '\n';
        audio += kit::to_pcm(sound_of(song));
        audio.resize((audio.size() + fake_cd::sector_bytes - 1) / fake_cd::sector_bytes * fake_cd::sector_bytes);
        text += fake_cd::cd_text_pack(0x80, std::uint8_t(++index), std::string(song.title) + '\0');
    }
    toc += std::to_string(fake_cd::lead_out) + ' ' + std::to_string(audio.size() / fake_cd::sector_bytes) + '\n';
    text = fake_cd::cd_text_pack(0x80, 0, std::string(album_title) + '\0') +
           fake_cd::cd_text_pack(0x81, 0, std::string(performer) + '\0') + text;
    kit::write_file(program_folder + L"\\disc.toc", toc);
    kit::write_file(program_folder + L"\\disc.pcm", audio);
    kit::write_file(program_folder + L"\\disc.text", text);
}

// The rips go to a folder of the desk's own drive, which nothing else changes meanwhile: Wine's folder browser loses
// its way through folders whose times change. What an earlier run left there goes.
std::wstring empty_rip_folder() {
    const std::wstring folder = L"C:\\Rips";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const std::wstring& name : kit::names_in(folder))
        DeleteFileW((folder + L'\\' + name).c_str());
    return folder;
}

// The settings hold the folder that the user chose last, which the folder browser offers first.
std::wstring install(const std::wstring& last_folder) {
    const std::wstring folder = kit::temp_folder(L"Program Files\\VuMo Player");
    for (const std::wstring& name : kit::names_in(kit::program_path(L".")))
        CopyFileW(kit::program_path(name).c_str(), (folder + L'\\' + name).c_str(), TRUE);
    burn_disc(folder);
    kit::write_file(folder + L"\\vumo_player.ini", "[app]\r\nopen_folder=" + to_utf8(last_folder) + "\r\n");
    return folder;
}

// What a listener is answered: "200" while the station is on the air.
std::string answer_of(const std::string& url) {
    return kit::run({"curl", "-s", "-o", "/dev/null", "-m", "2", "-w", "%{http_code}", url}).output;
}

// The start of each track of a cue sheet, in seconds, and its title.
std::vector<std::pair<double, std::string>> tracks_of(const std::string& sheet) {
    std::vector<std::pair<double, std::string>> tracks;
    std::string title;
    for (std::string_view line : split(std::string_view(sheet), '\n')) {
        if (const std::size_t at = line.find("TITLE \""); at != std::string_view::npos && line.starts_with("    "))
            title = line.substr(at + 7, line.rfind('"') - at - 7);
        if (const std::size_t at = line.find("INDEX 01 "); at != std::string_view::npos) {
            const std::string time(line.substr(at + 9, 8));
            tracks.emplace_back(std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2)) +
                                    std::stoi(time.substr(6, 2)) / 75.0,
                                title);
        }
    }
    return tracks;
}

// What a control of the player's process shows, asked of the control itself.
std::wstring text_in(HWND control) {
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(control, WM_GETTEXT, std::size(text), LPARAM(text), SMTO_NORMAL, 5000, nullptr);
    return text;
}

std::vector<std::wstring> items_of(HWND list_box) {
    std::vector<std::wstring> items(std::max<LRESULT>(0, SendMessageW(list_box, LB_GETCOUNT, 0, 0)));
    for (int index = 0; index < std::ssize(items); ++index) {
        wchar_t text[1024] = L"";
        if (SendMessageW(list_box, LB_GETTEXTLEN, index, 0) < LRESULT(std::size(text)))
            SendMessageW(list_box, LB_GETTEXT, index, LPARAM(text));
        items[index] = text;
    }
    return items;
}

// Asks a control of the player's process for a text through memory lent in that process: the item of the request,
// with room for the text behind it.
template <class Item>
std::wstring asked_in(HWND control, UINT message, WPARAM wparam, Item item) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(control, &process_id);
    const unique_handle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id));
    if (!process)
        return {};
    constexpr std::size_t room = 256;
    auto* lent = static_cast<BYTE*>(
        VirtualAllocEx(process.get(), nullptr, sizeof(Item) + room * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    if (!lent)
        return {};
    item.pszText = reinterpret_cast<wchar_t*>(lent + sizeof(Item));
    item.cchTextMax = room;
    wchar_t text[room] = L"";
    if (WriteProcessMemory(process.get(), lent, &item, sizeof item, nullptr) &&
        SendMessageW(control, message, wparam, LPARAM(lent)))
        ReadProcessMemory(process.get(), lent + sizeof(Item), text, sizeof text - sizeof(wchar_t), nullptr);
    VirtualFreeEx(process.get(), lent, 0, MEM_RELEASE);
    return text;
}

// The text of the chosen item of a tree.
std::wstring chosen_in(HWND tree) {
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return item ? asked_in(tree, TVM_GETITEMW, 0, TVITEMW{.mask = TVIF_TEXT, .hItem = item}) : L"";
}

// What each row of a report list shows, column by column, as far as the columns go.
std::vector<std::vector<std::wstring>> rows_of(HWND list, int columns) {
    std::vector<std::vector<std::wstring>> rows(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < std::ssize(rows); ++row)
        for (int column = 0; column < columns; ++column)
            rows[row].push_back(asked_in(list, LVM_GETITEMTEXTW, row, LVITEMW{.iSubItem = column}));
    return rows;
}

// The audio files of a folder, by name.
std::vector<std::wstring> music_in(const std::wstring& folder) {
    std::vector<std::wstring> names = kit::names_in(folder);
    std::erase_if(names, [](const std::wstring& name) { return !name.ends_with(L".mp3"); });
    return names;
}

double length_of(const std::wstring& file) {
    return std::stod(kit::ffmpeg::probe(file, "format=duration"));
}

// The ReplayGain fields of a file, whichever tag holds them, by their lower-case names.
// The message with which a long job ends: looked at, and answered.
void answer_report(const wchar_t* picture) {
    const HWND report = kit::wait_for_window(
        [](HWND window) { return kit::class_of(window) == L"#32770" && kit::title_of(window) == L"VuMo Player"; });
    kit::screenshot(picture, report);
    PostMessageW(report, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(report); }));
}

std::map<std::string, double> gains_of(const std::wstring& file) {
    std::map<std::string, double> gains;
    kit::fields all = kit::mutagen::fields(file), ape = kit::mutagen::ape_fields(file);
    all.insert(all.end(), ape.begin(), ape.end());
    for (auto [key, value] : all) {
        std::ranges::transform(key, key.begin(), [](char c) { return char(std::tolower(c)); });
        if (const std::size_t at = key.find("replaygain_"); at != std::string::npos && !value.empty())
            gains[key.substr(at)] = std::stod(value);
    }
    return gains;
}

// The tone that a stretch of sound is made of, and how loud it is.
testing::AssertionResult holds(const kit::sound& heard, const track& expected) {
    const double hertz = kit::dominant_frequency(heard), level = kit::peak(heard);
    if (std::abs(hertz - expected.hertz) > 2 || std::abs(level - expected.amplitude) > 0.05)
        return testing::AssertionFailure()
               << hertz << " Hz at " << level << " in place of " << expected.hertz << " Hz at " << expected.amplitude;
    return testing::AssertionSuccess();
}

class disc_to_speakers : public testing::Test {
protected:
    void start() {
        program_.emplace(kit::command{"env", "LC_ALL=ko_KR.UTF-8", "wine", program_folder + L"\\vumo_player.exe"});
        main_ = kit::wait_for_window(main_class);
        list_ = kit::wait_for_window(L"재생 목록");
        kit::activate(main_);
    }

    bool quits() {
        click_on(main_, main_sheet::close);
        return kit::wait_until([&] { return program_->exit_code() == 0; });
    }

    // Opens the options dialog and goes down its tree, as the arrow key does, to the page of the label. Returns the
    // dialog once a control of that page shows.
    HWND open_options_page(const std::wstring& label, int page_control) {
        kit::activate(main_);
        kit::press_key("ctrl+p");
        const HWND options = kit::wait_for_window(L"환경 설정");
        kit::activate(options);
        const HWND tree = control(options, options_dialog_ids::tree);
        kit::click(kit::point_in(tree, 40, 8));
        for (int step = 0; step < 40 && chosen_in(tree) != label; ++step) {
            const std::wstring before = chosen_in(tree);
            kit::press_key("Down");
            if (!kit::wait_until([&] { return chosen_in(tree) != before; }))
                throw std::runtime_error("the options tree ends at " + to_utf8(before));
        }
        if (!kit::wait_until([&] { return descendant(options, page_control) != nullptr; }))
            throw std::runtime_error("the options dialog shows no page " + to_utf8(label));
        return options;
    }

    static void close_options(HWND options) {
        kit::activate(options);
        kit::press_key("Escape");
        if (!kit::wait_until([&] { return !IsWindow(options); }))
            throw std::runtime_error("the options dialog stays");
    }

    // Where the item of an open menu stands, as the aid library reads it.
    static std::optional<POINT> place_of(const std::wstring& caption) {
        HWND reader = FindWindowW(L"VuMoMenuReader", nullptr);
        COPYDATASTRUCT data{.cbData = DWORD(caption.size() * sizeof(wchar_t)),
                            .lpData = const_cast<wchar_t*>(caption.data())};
        DWORD_PTR place = 0;
        if (!reader || !SendMessageTimeoutW(reader, WM_COPYDATA, 0, LPARAM(&data), SMTO_NORMAL, 5000, &place) ||
            place == 0)
            return std::nullopt;
        --place;
        return POINT{LONG(place >> 16), LONG(place & 0xFFFF)};
    }

    // Chooses the items of a menu path that is open, the submenus first, with the mouse.
    static void choose(std::initializer_list<std::wstring> path, const std::wstring& shot = {}) {
        for (const std::wstring& caption : path) {
            std::optional<POINT> place;
            if (!kit::wait_until([&] { return (place = place_of(caption)).has_value(); }))
                throw std::runtime_error("no menu shows " + to_utf8(caption));
            if (!shot.empty() && &caption == path.end() - 1)
                kit::screenshot(shot);
            kit::click(*place);
        }
    }

    // Opens files with the open command's dialog: the folder first, then the names in it.
    void open_files(const std::wstring& folder, const std::vector<std::wstring>& names) {
        kit::activate(main_);
        kit::press_key("l");
        const HWND question = kit::wait_for_window([&](HWND window) {
            return GetWindow(window, GW_OWNER) == main_ && window != list_ && kit::class_of(window) == L"#32770";
        });
        kit::activate(question);
        kit::type_text(to_utf8(folder + L'\\'));
        kit::press_key("Return");
        // Once in the folder, the name box lets go of the path.
        HWND name_box = GetDlgItem(question, cmb13);
        name_box = name_box ? name_box : GetDlgItem(question, edt1);
        if (!kit::wait_until([&] { return text_in(name_box).find(L'\\') == std::wstring::npos; }))
            throw std::runtime_error("the open dialog stays out of the folder");
        std::wstring quoted;
        for (const std::wstring& name : names)
            quoted += L'"' + name + L"\" ";
        kit::press_key("End");
        kit::press_key("shift+Home");
        kit::type_text(to_utf8(quoted));
        kit::screenshot(L"e2e_open_files", question);
        kit::press_key("Return");
        if (!kit::wait_until([&] { return !IsWindow(question); }))
            throw std::runtime_error("the open dialog stays");
    }

    // Runs an open command, which plays what it opens, and stops the player once the first track sounds: a stop key
    // pressed before the playing has begun is lost.
    void open_silently(const std::function<void()>& open, const track& first) {
        const kit::recorder speakers;
        open();
        if (!kit::wait_until([&] { return holds(speakers.next(0.5), first); }))
            throw std::runtime_error(std::string("the player does not play ") + first.title);
        kit::activate(main_);
        kit::press_key("v");
        if (!kit::wait_until([&] { return kit::peak(speakers.next(0.5)) == 0; }))
            throw std::runtime_error("the player does not stop");
    }

    void open_main_menu(int button) { click_on(main_, main_sheet::menus[button]); }

    // Selects every row of the playlist and opens their menu.
    void open_row_menu() {
        HWND rows = GetWindow(list_, GW_CHILD);
        while (rows && kit::class_of(rows) != L"SysListView32")
            rows = GetWindow(rows, GW_HWNDNEXT);
        if (!rows)
            throw std::runtime_error("the playlist shows no rows");
        kit::activate(list_);
        kit::click(kit::point_in(rows, 60, 6));
        kit::press_key("ctrl+a");
        kit::click(kit::point_in(rows, 60, 6), kit::button::right);
    }

    // A control anywhere below the window, such as on an options page.
    static HWND descendant(HWND window, int id) {
        std::pair<int, HWND> search{id, nullptr};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM parameter) CALLBACK -> BOOL {
                auto& [wanted, found] = *reinterpret_cast<std::pair<int, HWND>*>(parameter);
                if (GetDlgCtrlID(child) != wanted || !IsWindowVisible(child))
                    return TRUE;
                found = child;
                return FALSE;
            },
            LPARAM(&search));
        return search.second;
    }

    static HWND control(HWND window, int id) {
        HWND found = GetDlgItem(window, id);
        if (!found)
            throw std::runtime_error("the window has no control " + std::to_string(id));
        return found;
    }

    static void type_into(HWND box, const std::wstring& text) {
        kit::click(kit::centre_of(box));
        kit::press_key("End");
        kit::press_key("shift+Home");
        kit::type_text(to_utf8(text));
        if (!kit::wait_until([&] { return text_in(box) == text; }))
            throw std::runtime_error("the box holds " + to_utf8(text_in(box)));
    }

    // Gives a drop-down list the keyboard (a click opens it, a second one closes it), then picks the first item that
    // begins with the key. Return would also press the dialog's default button.
    const std::wstring rips = empty_rip_folder();
    const std::wstring program_folder = install(rips);
    HWND main_ = nullptr, list_ = nullptr;
    std::optional<kit::background_tool> program_;
};

} // namespace

TEST_F(disc_to_speakers, rips_scans_renames_finds_broadcasts_saves_splits_and_plays_an_album) {
    start();

    // The disc plays from the file menu.
    {
        const kit::recorder speakers;
        open_main_menu(0);
        choose({L"Audio CD 열기", L"AUDIO_CD (E:)"}, L"e2e_cd_menu");
        ASSERT_TRUE(kit::wait_until([&] { return holds(speakers.next(0.5), album[0]); }));
        kit::press_key("v");
    }

    // Ripping: every track of the disc becomes an MP3 file, named after its CD-Text.
    open_row_menu();
    choose({L"변환 / 시디리핑"}, L"e2e_row_menu");
    const HWND converter = kit::wait_for_window(L"변환 / 시디리핑");
    kit::activate(converter);
    EXPECT_EQ(text_in(control(converter, converter_ids::encoder)), L"MP3 Encoder (Based LAME)")
        << "the format of a first conversion";
    type_into(control(converter, converter_ids::folder), rips);
    type_into(control(converter, converter_ids::name_format), L"%track% %title%");
    kit::screenshot(L"e2e_converter", converter);
    kit::click(kit::centre_of(control(converter, converter_ids::run)));
    const bool ripped_all = kit::wait_until([&] { return music_in(rips).size() == 3; }, 120'000);
    const HWND result = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF); });
    kit::screenshot(L"e2e_ripped");
    ASSERT_TRUE(ripped_all);
    EXPECT_EQ(window_text(GetDlgItem(result, 0xFFFF)), L"트랙 3개를 변환했습니다");
    kit::click(kit::centre_of(control(result, IDOK)));
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(converter); }));
    const std::vector<std::wstring> ripped = music_in(rips);
    EXPECT_THAT(ripped, testing::ElementsAre(L"1 Spring.mp3", L"2 Summer.mp3", L"3 Autumn.mp3"));
    for (int index = 0; index < 3 && index < int(ripped.size()); ++index) {
        const std::wstring file = rips + L'\\' + ripped[index];
        EXPECT_NEAR(length_of(file), track_seconds, 0.1) << index;
        EXPECT_TRUE(holds(kit::ffmpeg::decode(file).between(1, 7), album[index])) << index;
    }

    PostMessageW(converter, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(converter); }));

    // ReplayGain: the album is scanned as one, and every file carries its track's gain and the album's.
    open_silently([&] { open_files(rips, ripped); }, album[0]);
    open_row_menu();
    choose({L"정규화(Replaygain)", L"트랙/앨범 검사"}, L"e2e_replaygain_menu");
    const HWND scanner = kit::wait_for_window(L"Replaygain (확장)");
    kit::activate(scanner);
    kit::click(kit::centre_of(control(scanner, replaygain_scanner_ids::album_gain)));
    kit::screenshot(L"e2e_replaygain", scanner);
    kit::click(kit::centre_of(control(scanner, replaygain_scanner_ids::scan)));
    const auto scanned = [&] {
        return std::ranges::all_of(ripped,
                                   [&](const std::wstring& name) { return gains_of(rips + L'\\' + name).size() == 4; });
    };
    ASSERT_TRUE(kit::wait_until(scanned, 60'000));
    answer_report(L"e2e_replaygain_report");
    std::vector<std::map<std::string, double>> gains;
    for (const std::wstring& name : ripped)
        gains.push_back(gains_of(rips + L'\\' + name));
    for (int index = 0; index < 3; ++index) {
        EXPECT_NEAR(gains[index].at("replaygain_track_peak"), album[index].amplitude, 0.05) << index;
        EXPECT_NEAR(gains[index].at("replaygain_album_peak"), album[0].amplitude, 0.05) << index;
        EXPECT_EQ(gains[index].at("replaygain_album_gain"), gains[0].at("replaygain_album_gain")) << index;
        if (index > 0) { // half the amplitude, 6 dB more gain
            EXPECT_NEAR(gains[index].at("replaygain_track_gain") - gains[index - 1].at("replaygain_track_gain"),
                        20 * std::log10(2), 0.3)
                << index;
        }
    }
    PostMessageW(scanner, WM_CLOSE, 0, 0);

    // The library watches the rip folder: its options page takes the folder from the folder browser, which offers the
    // one chosen last, and reads the files in when it updates.
    {
        const HWND options = open_options_page(L"라이브러리", library_page_ids::note);
        const HWND folders = descendant(options, library_page_ids::folder_list);
        kit::click(kit::centre_of(descendant(options, library_page_ids::add_folder)));
        const HWND browser = kit::wait_for_window([&](HWND window) {
            return window != options && GetWindow(window, GW_OWNER) == options &&
                   FindWindowExW(window, nullptr, WC_TREEVIEWW, nullptr);
        });
        kit::activate(browser);
        kit::screenshot(L"e2e_library_folder", browser);
        kit::press_key("Return");
        ASSERT_TRUE(kit::wait_until([&] { return !items_of(folders).empty(); }));
        EXPECT_THAT(items_of(folders), testing::ElementsAre(rips));
        kit::screenshot(L"e2e_library_page", options);
        // The update may end before its progress window could be seen, which leaves a click no sign of its end. The
        // command that the update button posts, sent, returns once the page has waited for it.
        const HWND update = descendant(options, library_page_ids::update);
        ASSERT_TRUE(SendMessageTimeoutW(GetParent(update), WM_COMMAND, MAKEWPARAM(library_page_ids::update, BN_CLICKED),
                                        LPARAM(update), SMTO_NORMAL, 60'000, nullptr));
        close_options(options);
    }

    // The tag manager names the files after their tags, and tells the library.
    for (int index = 0; index < 3; ++index) {
        const kit::fields tags = kit::mutagen::fields(rips + L'\\' + ripped[index]);
        EXPECT_THAT(tags, testing::IsSupersetOf({std::pair<std::string, std::string>("TIT2", album[index].title),
                                                 {"TPE1", performer},
                                                 {"TALB", album_title}}))
            << index;
    }
    open_row_menu();
    choose({L"태그 관리", L"편집"}, L"e2e_tag_manager_menu");
    const HWND tagger = kit::wait_for_window(L"태그 관리");
    kit::activate(tagger);
    kit::click(kit::centre_of(control(tagger, tag_manager_ids::rename_mode)));
    type_into(control(tagger, tag_manager_ids::rename_format), L"%artist% - %title%");
    kit::screenshot(L"e2e_tag_manager", tagger);
    kit::click(kit::centre_of(control(tagger, tag_manager_ids::run)));
    ASSERT_TRUE(kit::wait_until([&] { return music_in(rips).front().starts_with(L"Quartet"); }));
    EXPECT_THAT(music_in(rips),
                testing::ElementsAre(L"Quartet - Autumn.mp3", L"Quartet - Spring.mp3", L"Quartet - Summer.mp3"));
    PostMessageW(tagger, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(tagger); }));

    // The library's search window, from the view menu, finds in the library what lies in the rip folder: the files
    // under their new names, with their tags, and nothing under the old ones. It plays what it found.
    open_main_menu(2);
    choose({L"라이브러리", L"파일/라이브러리 검색"}, L"e2e_library_menu");
    const HWND finder = kit::wait_for_window([&](HWND window) {
        return GetWindow(window, GW_OWNER) == main_ && GetDlgItem(window, search_window_ids::find);
    });
    kit::activate(finder);
    kit::click(kit::centre_of(control(finder, search_window_ids::in_library)));
    type_into(control(finder, search_window_ids::condition), L"%file%");
    type_into(control(finder, search_window_ids::keyword), rips + L'\\');
    type_into(control(finder, search_window_ids::sort), L"%file%");
    kit::click(kit::centre_of(control(finder, search_window_ids::find)));
    const HWND found = control(finder, search_window_ids::results);
    ASSERT_TRUE(kit::wait_until([&] { return SendMessageW(found, LVM_GETITEMCOUNT, 0, 0) != 0; }));
    kit::screenshot(L"e2e_library_search", finder);
    const auto row_of = [&](const track& song) {
        const std::wstring title = from_utf8(song.title), name = from_utf8(performer) + L" - " + title + L".mp3";
        return std::vector<std::wstring>{rips + L'\\' + name, name, from_utf8(performer), title,
                                         from_utf8(album_title)};
    };
    EXPECT_THAT(rows_of(found, 5), testing::ElementsAre(row_of(album[2]), row_of(album[0]), row_of(album[1])));
    {
        const kit::recorder speakers;
        // The rows lie below the header, about 15 pixels apart.
        kit::click(kit::point_in(found, 60, 24));
        kit::key_down("shift");
        kit::click(kit::point_in(found, 60, 54));
        kit::key_up("shift");
        kit::click(kit::point_in(found, 60, 54), kit::button::right);
        choose({L"재생"}, L"e2e_library_row_menu");
        EXPECT_TRUE(kit::wait_until([&] { return holds(speakers.next(0.5), album[2]); }));
        kit::activate(main_);
        kit::press_key("v");
    }
    PostMessageW(finder, WM_CLOSE, 0, 0);

    // The album goes on the air through the internal server while the stream ripper saves the station, a cue track
    // for each title.
    const std::wstring station = kit::temp_folder(L"station");
    // The port is free when it is taken; taken at the start, it could be another program's by now.
    const int cast_port = kit::free_port();
    const HWND options = open_options_page(L"방송", cast_page_ids::mount);
    type_into(descendant(options, cast_page_ids::address), L"127.0.0.1");
    type_into(descendant(options, cast_page_ids::port), std::to_wstring(cast_port));
    type_into(descendant(options, cast_page_ids::mount), L"live.mp3");
    type_into(descendant(options, cast_page_ids::name), L"Seasons FM");
    kit::screenshot(L"e2e_cast_page", options);
    kit::click(kit::centre_of(control(options, options_dialog_ids::save)));
    close_options(options);
    click_on(main_, main_sheet::broadcast);
    const HWND cast = kit::wait_for_window(L"방송하기");
    kit::activate(cast);
    // Out of the way of the main window's menus and of the windows still to come, which open beside the player.
    constexpr int clear_left = 960;
    const RECT opened = screen_rect_of(cast);
    const POINT caption = kit::point_in(cast, 240, 12);
    kit::drag(caption, {caption.x + clear_left - opened.left, caption.y});
    ASSERT_TRUE(kit::wait_until([&] { return std::abs(screen_rect_of(cast).left - clear_left) < 10; }));
    kit::click(kit::point_in(cast, 95, 22));
    const std::string url = "http://127.0.0.1:" + std::to_string(cast_port) + "/live.mp3";
    const bool on_air = kit::wait_until([&] { return answer_of(url) == "200"; });
    kit::screenshot(L"e2e_on_air");
    ASSERT_TRUE(on_air) << "the internal server answers " << answer_of(url);
    open_main_menu(0);
    choose({L"음악방송 저장", L"새로 열기"}, L"e2e_ripper_menu");
    const HWND ripper = kit::wait_for_window(L"음악방송 저장");
    kit::activate(ripper);
    type_into(control(ripper, ripper_ids::url), from_utf8(url));
    type_into(control(ripper, ripper_ids::folder), station);
    type_into(control(ripper, ripper_ids::file_name), L"Seasons FM");
    kit::click(kit::centre_of(control(ripper, ripper_ids::start)));
    ASSERT_TRUE(kit::wait_until([&] { return text_in(control(ripper, ripper_ids::status)).starts_with(L"저장 시간"); }))
        << to_utf8(text_in(control(ripper, ripper_ids::status)));
    const std::wstring saved = station + L"\\Seasons FM.mp3";
    {
        const kit::recorder speakers;
        kit::activate(main_);
        kit::press_key("x");
        for (const int index : {2, 0, 1})
            ASSERT_TRUE(kit::wait_until([&] { return holds(speakers.next(0.5), album[index]); })) << index;
        ASSERT_TRUE(kit::wait_until([&] { return kit::peak(speakers.next(0.5)) == 0; }));
        kit::screenshot(L"e2e_cast_window", cast);
        kit::screenshot(L"e2e_ripper_window", ripper);
    }
    // What the speakers played has yet to pass through the encoder and the server.
    const std::size_t at_end = kit::read_file(saved).size();
    ASSERT_TRUE(kit::wait_until([&] { return kit::read_file(saved).size() > at_end + 80'000; }, 60'000));
    kit::click(kit::centre_of(control(ripper, ripper_ids::stop)));
    ASSERT_TRUE(
        kit::wait_until([&] { return text_in(control(ripper, ripper_ids::status)).starts_with(L"저장 완료 : "); }));
    kit::activate(cast);
    kit::click(kit::point_in(cast, 121, 22));
    ASSERT_TRUE(kit::wait_until([&] { return answer_of(url) != "200"; })) << "the internal server stays on the air";
    kit::click(kit::point_in(cast, 279, 17));
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(cast); }));

    const std::string sheet = kit::read_file(station + L"\\Seasons FM.cue");
    const auto titles = tracks_of(sheet);
    ASSERT_EQ(titles.size(), 3u) << sheet;
    const kit::sound recorded = kit::ffmpeg::decode(saved);
    for (int index = 0; const int played : {2, 0, 1}) {
        EXPECT_THAT(titles[index].second, testing::HasSubstr(album[played].title)) << sheet;
        EXPECT_TRUE(holds(recorded.between(titles[index].first + 1, titles[index].first + 6), album[played])) << index;
        ++index;
    }
    PostMessageW(ripper, WM_CLOSE, 0, 0);

    // The splitter cuts the saved broadcast into its songs, by the ripper's cue sheet.
    const std::wstring pieces = kit::temp_folder(L"pieces");
    open_silently(
        [&] {
            kit::activate(main_);
            kit::press_key("ctrl+o");
            const HWND question = kit::wait_for_window([&](HWND window) {
                return GetWindow(window, GW_OWNER) == main_ && window != list_ && kit::class_of(window) == L"#32770" &&
                       window != cast;
            });
            kit::activate(question);
            kit::type_text(to_utf8(station + L"\\Seasons FM.cue"));
            kit::press_key("Return");
            ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(question); }));
        },
        album[2]);
    open_row_menu();
    choose({L"트랙 관리", L"추출"}, L"e2e_splitter_menu");
    const HWND splitter = kit::wait_for_window(L"트랙 추출");
    kit::activate(splitter);
    type_into(control(splitter, splitter_ids::folder), pieces);
    type_into(control(splitter, splitter_ids::name_format), L"%title%");
    kit::screenshot(L"e2e_splitter", splitter);
    kit::click(kit::centre_of(control(splitter, splitter_ids::extract)));
    ASSERT_TRUE(kit::wait_until([&] { return music_in(pieces).size() == 3; }, 60'000));
    answer_report(L"e2e_splitter_report");
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(splitter); }));
    const std::vector<std::wstring> songs = music_in(pieces);
    for (int index = 0; const int played : {2, 0, 1}) {
        const auto named = std::ranges::find_if(songs, [&](const std::wstring& song) {
            return to_utf8(song).find(album[played].title) != std::string::npos;
        });
        ASSERT_NE(named, songs.end()) << album[played].title;
        const std::wstring song = pieces + L'\\' + *named;
        if (index < 2) {
            EXPECT_NEAR(length_of(song), titles[index + 1].first - titles[index].first, 0.1) << index;
        }
        EXPECT_TRUE(holds(kit::ffmpeg::decode(song).between(1, 6), album[played])) << index;
        ++index;
    }
    PostMessageW(splitter, WM_CLOSE, 0, 0);

    // The pieces play, one after the other.
    open_files(pieces, songs);
    const kit::recorder speakers;
    for (const std::wstring& song : songs) {
        const track& expected = *std::ranges::find_if(
            album, [&](const track& each) { return to_utf8(song).find(each.title) != std::string::npos; });
        EXPECT_TRUE(kit::wait_until([&] { return holds(speakers.next(0.5), expected); })) << to_utf8(song);
    }
    kit::activate(main_);
    kit::press_key("v");

    // At the exit the library writes down what it knows, for the next start: the album under its new names, with the
    // tags and gains of the files.
    ASSERT_TRUE(quits());
    const std::wstring stored = program_folder + L"\\library\\library.xml";
    EXPECT_EQ(kit::xmllint::xpath(stored, "/library/folder/path"), to_utf8(rips));
    EXPECT_EQ(kit::xmllint::xpath(stored, "count(/library/file/path)"), "3");
    for (int index = 0; index < 3; ++index) {
        const std::string entry =
            "/library/file/path[.='" + to_utf8(rips) + "\\" + performer + " - " + album[index].title + ".mp3']/@";
        EXPECT_EQ(kit::xmllint::xpath(stored, entry + "title"), album[index].title);
        EXPECT_EQ(kit::xmllint::xpath(stored, entry + "artist"), performer);
        EXPECT_EQ(kit::xmllint::xpath(stored, entry + "album"), album_title);
        EXPECT_EQ(kit::xmllint::xpath(stored, entry + "track"), std::to_string(index + 1));
        for (const char* name : {"replaygain_track_gain", "replaygain_album_gain"})
            EXPECT_NEAR(std::stod(kit::xmllint::xpath(stored, entry + name)), gains[index].at(name), 0.005)
                << index << ' ' << name;
    }
}
