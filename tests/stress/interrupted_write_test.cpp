// Whatever stops a write, the file is afterwards the old one or the new one, byte for byte.
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "library/bind_folders.h"
#include "library/library_store.h"
#include "library/windows/favorite_album_file.h"
#include "library/windows/favorite_stations.h"
#include "library/windows/saved_search.h"
#include "plugins/utility/vumo_manager_tag/tag_edits.h"
#include "plugins/utility/vumo_ripper/stream_ripper.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/formats/track_reader.h"
#include "tests/stress/run_length.h"

#include <gmock/gmock.h>
#include <random>

namespace {

// Long enough to outgrow any padding, so that the audio has to move.
const std::wstring short_text = L"하나", long_text(5000, L'a');

struct written_file {
    std::string name;
    // Makes the file before its first write, or only names it.
    std::wstring (*make)();
    // Writes the text into it and returns what the writer reports.
    bool (*store)(const std::wstring& file, const std::wstring& text);
};

std::wstring audio_file(const std::wstring& extension) {
    const std::wstring name = L"music\\file." + extension;
    const kit::sound audio = kit::noise(4);
    if (extension == L"cue")
        return kit::temp_file(name, "FILE \"" + to_ansi(kit::fixtures::wav(audio)) +
                                        "\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    return kit::fixtures::named(name, extension == L"mpc" ? kit::fixtures::mpc(audio)
                                                          : kit::fixtures::encoded(extension, audio));
}

bool tag_file(const std::wstring& file, const std::wstring& text) {
    const track_tag tag(tracks_of(file).at(0));
    return tag.write({{L"TITLE", text.substr(0, 200)}, {L"LYRICS", text}});
}

bool save_playlist_titled(const std::wstring& file, const std::wstring& text) {
    list_info entry{.path = L"C:\\" + text.substr(0, 100) + L".mp3", .title = text};
    playlist& list = *core::get_player(true)->playlist_at(0);
    list.clear();
    list.add_entries(std::vector<list_info*>(100, &entry));
    return list.save(file.c_str());
}

// The tag manager takes the tag away on the long text; the short one is written as any tag.
bool remove_tags_on_long_text(const std::wstring& file, const std::wstring& text) {
    return text == long_text ? remove_tags(tracks_of(file).at(0)).title.empty() : tag_file(file, text);
}

std::vector<list_info> tracks_titled(const std::wstring& text) {
    std::vector<list_info> tracks;
    for (int number = 0; number < 100; ++number)
        tracks.push_back({.track = number, .path = format_wide(L"C:\\음악\\%d.mp3", number), .title = text});
    return tracks;
}

std::wstring library_file(const wchar_t* name) {
    return kit::program_path(std::wstring(L"library\\") + name);
}

bool retitle_library(const std::wstring& file, const std::wstring& text) {
    library_store library;
    library.load(file);
    std::vector<list_info> entries;
    library.get_entries(entries);
    for (list_info& entry : entries) {
        entry.title = text;
        library.update_entry(entry, true);
    }
    return library.save();
}

constexpr const wchar_t* fixed_key = L"{2F1C5E0A-7B3D-4C8E-9A61-0D5B4E7F3C21}";

const written_file written_files[] = {
    {"mp3", [] { return audio_file(L"mp3"); }, tag_file},
    {"aac", [] { return audio_file(L"aac"); }, tag_file},
    {"mpc", [] { return audio_file(L"mpc"); }, tag_file},
    {"tta", [] { return audio_file(L"tta"); }, tag_file},
    {"ogg", [] { return audio_file(L"ogg"); }, tag_file},
    {"wma", [] { return audio_file(L"wma"); }, tag_file},
    {"cue", [] { return audio_file(L"cue"); }, tag_file},
    {"mp3_tag_removal", [] { return audio_file(L"mp3"); }, remove_tags_on_long_text},
    {"mpc_tag_removal", [] { return audio_file(L"mpc"); }, remove_tags_on_long_text},
    {"tta_tag_removal", [] { return audio_file(L"tta"); }, remove_tags_on_long_text},
    {"vpl", [] { return kit::temp_path(L"music\\file.vpl"); }, save_playlist_titled},
    {"pls", [] { return kit::temp_path(L"music\\file.pls"); }, save_playlist_titled},
    {"m3u", [] { return kit::temp_path(L"music\\file.m3u"); }, save_playlist_titled},
    {"m3u8", [] { return kit::temp_path(L"music\\file.m3u8"); }, save_playlist_titled},
    {"library",
     [] {
         std::string entries;
         for (const list_info& track : tracks_titled(L""))
             entries += "<path>" + to_utf8(track.path) + "</path>";
         return kit::temp_file(L"music\\library.xml", "<library><file>" + entries + "</file></library>");
     },
     retitle_library},
    {"favorite_albums", [] { return library_file(L"favorates.xml"); },
     [](const std::wstring&, const std::wstring& text) {
         return save_favorite_album({fixed_key, L"가수", text.substr(0, 100), L""}, tracks_titled(text));
     }},
    {"favorite_stations", [] { return library_file(L"favorate_cast.xml"); },
     [](const std::wstring&, const std::wstring& text) {
         return save_favorite_stations(std::vector(100, favorite_station{text, L"http://a.example/" + short_text}));
     }},
    {"saved_search", [] { return library_file(L"search.xml"); },
     [](const std::wstring&, const std::wstring& text) {
         return save_search({.keyword = text.substr(0, 100), .results = tracks_titled(text)});
     }},
    {"bind_folders", [] { return library_file(L"bindfolder.xml"); },
     [](const std::wstring&, const std::wstring& text) {
         bind_folder definition{.key = fixed_key, .name = text, .folders = {{L"C:\\" + text.substr(0, 200), true}}};
         return save_bind_folder(definition);
     }},
};

void PrintTo(const written_file& row, std::ostream* out) {
    *out << row.name;
}

const written_file& row_named(const std::string& name) {
    return *std::ranges::find(written_files, name, &written_file::name);
}

unique_handle writing_has_begun() {
    return unique_handle(CreateEventW(nullptr, false, false, L"writing has begun"));
}

// The target names the row and the file.
std::pair<const written_file&, std::wstring> target() {
    const std::string text = kit::read_file(kit::temp_path(L"target"));
    const std::size_t line_end = text.find('\n');
    return {row_named(text.substr(0, line_end)), from_utf8(text.substr(line_end + 1))};
}

CHILD_SCRIPT(write_until_killed) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto [row, file] = target();
    SetEvent(writing_has_begun().get());
    row.store(file, long_text);
    Sleep(INFINITE);
}

// Stops the process right after the first of the two renames that replace a file that is held open.
BOOL WINAPI rename_and_die(const wchar_t* from, const wchar_t* to) {
    const bool moved = MoveFileW(from, to);
    if (std::wstring_view(to).ends_with(L".old"))
        TerminateProcess(GetCurrentProcess(), 3);
    return moved;
}

CHILD_SCRIPT(write_until_killed_between_renames) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "MoveFileW", reinterpret_cast<void*>(&rename_and_die));
    const auto [row, file] = target();
    row.store(file, long_text);
}

class each_written_file : public testing::TestWithParam<written_file> {
protected:
    void SetUp() override {
        ASSERT_TRUE(store(short_text));
        old_bytes = kit::read_file(file);
        tidy_folder = names_in_folder();
        const DWORD start = GetTickCount();
        ASSERT_TRUE(store(long_text));
        write_ms = GetTickCount() - start;
        new_bytes = kit::read_file(file);
        ASSERT_TRUE(old_bytes != new_bytes);
        kit::write_file(file, old_bytes);
    }

    bool store(const std::wstring& text) const { return GetParam().store(file, text); }

    std::string version() const {
        const std::string bytes = kit::read_file(file);
        return bytes == old_bytes ? "old" : bytes == new_bytes ? "new" : "neither";
    }

    std::vector<std::wstring> names_in_folder() const { return kit::names_in(file.substr(0, file.rfind(L'\\'))); }
    bool folder_is_tidy() const { return names_in_folder() == tidy_folder; }

    void name_the_target() const { kit::temp_file(L"target", GetParam().name + "\n" + to_utf8(file)); }

    kit::loaded_libraries libraries{kit::stage::initialised};
    const std::wstring file = GetParam().make();
    std::string old_bytes, new_bytes;
    std::vector<std::wstring> tidy_folder;
    DWORD write_ms = 0;
};

TEST_P(each_written_file, survives_a_kill) {
    name_the_target();
    const unique_handle begun = writing_has_begun();
    std::mt19937 random(stress_seed());
    const int wanted = short_or_long(1, 20);
    int kills = 0, kills_amid_writing = 0;
    // The moment of the kill follows the write: later after one that came too early, earlier after one too late.
    for (double delay_ms = write_ms / 2.0 + 1; kills_amid_writing < wanted && kills < 10 * wanted; ++kills) {
        kit::process child = kit::start_child(L"write_until_killed");
        ASSERT_EQ(WaitForSingleObject(begun.get(), kit::patience_ms), WAIT_OBJECT_0);
        Sleep(DWORD(delay_ms * std::uniform_real_distribution(0.5, 1.5)(random)));
        child.kill();

        ASSERT_NE(version(), "neither");
        kills_amid_writing += !folder_is_tidy();
        delay_ms *= version() == "new" ? 0.7 : folder_is_tidy() ? 1.4 : 1;
        ASSERT_TRUE(store(short_text));
        ASSERT_TRUE(folder_is_tidy()) << "the next write clears away what a kill has left";
        kit::write_file(file, old_bytes);
    }
    std::printf("measured: %d kills, %d of them amid writing %s\n", kills, kills_amid_writing, GetParam().name.c_str());
}

TEST_P(each_written_file, survives_a_kill_while_it_is_held_open) {
    name_the_target();
    {
        // As the player holds the track that it plays.
        const unique_handle player(CreateFileW(file.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
        ASSERT_EQ(kit::start_child(L"write_until_killed_between_renames").wait(), 3u);
    }
    EXPECT_TRUE(core::create_stream(file.c_str(), true)) << "the next reader finds the file";
    EXPECT_EQ(version(), "old");
    ASSERT_TRUE(store(short_text));
    EXPECT_TRUE(folder_is_tidy());
}

TEST_P(each_written_file, survives_a_full_disk) {
    for (const wchar_t* library : {L"vumo_common.dll", L"vumo_stream_file.dll"})
        kit::replace_import(library, L"kernel32.dll", "WriteFile", reinterpret_cast<void*>(&kit::write_to_small_disk));
    kit::small_disk_room = INT_MAX;
    ASSERT_TRUE(store(long_text));
    const std::int64_t needed = INT_MAX - kit::small_disk_room;
    kit::write_file(file, old_bytes);

    const int steps = short_or_long(8, 100);
    for (int step = 0; step <= steps; ++step) {
        kit::small_disk_room = (needed - 1) * step / steps;
        EXPECT_FALSE(store(long_text)) << step;
        ASSERT_EQ(version(), "old") << step;
        EXPECT_TRUE(folder_is_tidy()) << step;
    }
    kit::small_disk_room = INT_MAX;
}

TEST_P(each_written_file, is_left_alone_while_read_only_or_locked) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(store(long_text));
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    const unique_handle reader(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0));
    EXPECT_FALSE(store(long_text));

    EXPECT_EQ(version(), "old");
    EXPECT_TRUE(folder_is_tidy());
}

// The ripper's file grows as the station sends; what a full disk leaves of it is what came first.
TEST(stream_ripper, stops_on_a_full_disk_says_so_and_keeps_what_it_saved) {
    constexpr int status_text = 1012, start_button = 1010, retry_box = 1004;
    std::string audio =
        kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(20), {"-id3v2_version", 0, "-write_xing", 0}));
    audio.resize(audio.size() / 1000 * 1000);
    // It stays connected after the stream, so that only the disk stops the ripper.
    const kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string reply = "ICY 200 OK\r\nicy-metaint:1000\r\nContent-Type: audio/mpeg\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); at += 1000)
            reply += audio.substr(at, 1000) + std::string(1, '\0');
        client.send(reply);
        client.read_to_end();
    });
    kit::loaded_libraries libraries(kit::stage::started);
    const std::wstring small_folder = kit::small_folder = L"가득 찬 곳";
    kit::replace_import(L"msvcrt.dll", L"kernel32.dll", "WriteFile",
                        reinterpret_cast<void*>(&kit::write_to_small_folder));
    kit::small_disk_room = 100'000;
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Ripper") &&
            group->get_menu_position() == menu_position::file_tools)
            group->execute(0, {});
    const HWND window = kit::wait_for_window(L"음악방송 저장");
    SetDlgItemTextW(window, 1020, station.url(L"/live").c_str());
    SetDlgItemTextW(window, 1021, kit::temp_path(small_folder).c_str());
    SetDlgItemTextW(window, 1008, L"방송");
    SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);

    EXPECT_TRUE(kit::wait_until([&] { return window_text(GetDlgItem(window, status_text)).starts_with(L"저장 실패"); }))
        << to_utf8(window_text(GetDlgItem(window, status_text)));
    const std::vector<std::wstring> names = kit::names_in(kit::temp_path(small_folder));
    EXPECT_THAT(names, testing::Contains(L"방송.mp3")) << "a new file is begun only for a new connection";
    EXPECT_LE(names.size(), 2u);
    const std::string saved = kit::read_file(kit::temp_path(small_folder + L"\\방송.mp3"));
    EXPECT_GT(saved.size(), 50'000u);
    EXPECT_TRUE(audio.starts_with(saved));
    kit::small_disk_room = INT_MAX;
    PostMessageW(window, WM_CLOSE, 0, 0);
}

CHILD_SCRIPT(rip_until_killed) {
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(from_utf8(kit::read_file(kit::temp_path(L"station"))), kit::temp_path(L"ripped\\방송"), true),
              rip_result::started);
    SetEvent(writing_has_begun().get());
    Sleep(INFINITE);
}

TEST(stream_ripper, has_saved_the_start_of_the_stream_when_killed) {
    std::string audio =
        kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(20), {"-id3v2_version", 0, "-write_xing", 0}));
    audio.resize(audio.size() / 1000 * 1000);
    const kit::server station([&](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nicy-metaint:1000\r\nContent-Type: audio/mpeg\r\n\r\n");
        for (std::size_t at = 0; at < audio.size() && client.send(audio.substr(at, 1000) + '\0'); at += 1000)
            Sleep(5);
        client.read_to_end();
    });
    kit::temp_file(L"station", to_utf8(station.url(L"/live")));
    const unique_handle begun = writing_has_begun();
    std::mt19937 random(stress_seed());
    std::size_t longest = 0;
    const int kills = short_or_long(3, 30);
    for (int kill = 0; kill < kills; ++kill) {
        kit::process child = kit::start_child(L"rip_until_killed");
        ASSERT_EQ(WaitForSingleObject(begun.get(), kit::patience_ms), WAIT_OBJECT_0);
        Sleep(random() % 1500);
        child.kill();
        const std::string saved = kit::read_file(kit::temp_path(L"ripped\\방송.mp3"));
        ASSERT_TRUE(audio.starts_with(saved)) << kill;
        longest = std::max(longest, saved.size());
        EXPECT_EQ(kit::names_in(kit::temp_path(L"ripped")), std::vector<std::wstring>{L"방송.mp3"});
        DeleteFileW(kit::temp_path(L"ripped\\방송.mp3").c_str());
    }
    std::printf("measured: %d kills while ripping, the longest file %zu bytes\n", kills, longest);
    EXPECT_GT(longest, 0u);
}

INSTANTIATE_TEST_SUITE_P(, each_written_file, testing::ValuesIn(written_files),
                         [](auto& row) { return row.param.name; });

} // namespace
