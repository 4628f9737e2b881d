// Whatever stops a write, the file is afterwards the old one or the new one, byte for byte.
#include "common/core/core.h"
#include "common/core/paths.h"
#include "contracts/play_manager.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/formats/track_reader.h"
#include "tests/stress/run_length.h"

#include <gmock/gmock.h>
#include <random>

namespace {

// Long enough to outgrow any padding, so that the audio has to move.
const std::wstring short_text = L"하나", long_text(5000, L'a');

bool is_playlist(const std::wstring& file) {
    return has_extension(file, {L"vpl", L"pls", L"m3u", L"m3u8"});
}

bool save_playlist_titled(const std::wstring& file, const std::wstring& text) {
    list_info entry{.path = L"C:\\" + text.substr(0, 100) + L".mp3", .title = text};
    playlist& list = *core::get_player(true)->playlist_at(0);
    list.clear();
    list.add_entries(std::vector<list_info*>(100, &entry));
    return list.save(file.c_str());
}

// Returns what the writer reports.
bool store(const std::wstring& file, const std::wstring& text) {
    if (is_playlist(file))
        return save_playlist_titled(file, text);
    const track_tag tag(tracks_of(file).at(0));
    return tag.write({{L"TITLE", text.substr(0, 200)}, {L"LYRICS", text}});
}

std::wstring new_file(const std::wstring& extension) {
    const std::wstring name = L"music\\file." + extension;
    if (is_playlist(name))
        return kit::temp_path(name);
    const kit::sound audio = kit::noise(4);
    if (extension == L"cue")
        return kit::temp_file(name, "FILE \"" + to_ansi(kit::fixtures::wav(audio)) +
                                        "\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    return kit::fixtures::named(name, extension == L"mpc" ? kit::fixtures::mpc(audio)
                                                          : kit::fixtures::encoded(extension, audio));
}

std::int64_t free_bytes;

BOOL WINAPI write_to_small_disk(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    const DWORD fitting = DWORD(std::min<std::int64_t>(size, free_bytes));
    free_bytes -= fitting;
    const bool succeeded = WriteFile(file, data, fitting, written, position);
    if (fitting < size)
        SetLastError(ERROR_DISK_FULL);
    return succeeded && fitting == size;
}

unique_handle writing_has_begun() {
    return unique_handle(CreateEventW(nullptr, false, false, L"writing has begun"));
}

CHILD_SCRIPT(write_until_killed) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring file = from_utf8(kit::read_file(kit::temp_path(L"target")));
    SetEvent(writing_has_begun().get());
    store(file, long_text);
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
    store(from_utf8(kit::read_file(kit::temp_path(L"target"))), long_text);
}

class each_written_file : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(store(file, short_text));
        old_bytes = kit::read_file(file);
        const DWORD start = GetTickCount();
        ASSERT_TRUE(store(file, long_text));
        write_ms = GetTickCount() - start;
        new_bytes = kit::read_file(file);
        ASSERT_TRUE(old_bytes != new_bytes);
        kit::write_file(file, old_bytes);
    }

    std::string version() const {
        const std::string bytes = kit::read_file(file);
        return bytes == old_bytes ? "old" : bytes == new_bytes ? "new" : "neither";
    }

    bool folder_is_tidy() const { return kit::names_in(kit::temp_path(L"music")).size() == 1; }

    kit::loaded_libraries libraries{kit::stage::initialised};
    const std::wstring file = new_file(from_utf8(GetParam()));
    std::string old_bytes, new_bytes;
    DWORD write_ms = 0;
};

TEST_P(each_written_file, survives_a_kill) {
    kit::temp_file(L"target", to_utf8(file));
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
        ASSERT_TRUE(store(file, short_text));
        ASSERT_TRUE(folder_is_tidy()) << "the next write clears away what a kill has left";
        kit::write_file(file, old_bytes);
    }
    std::printf("measured: %d kills, %d of them amid writing %s\n", kills, kills_amid_writing, GetParam().c_str());
}

TEST_P(each_written_file, survives_a_kill_while_it_is_held_open) {
    kit::temp_file(L"target", to_utf8(file));
    {
        // As the player holds the track that it plays.
        const unique_handle player(CreateFileW(file.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
        ASSERT_EQ(kit::start_child(L"write_until_killed_between_renames").wait(), 3u);
    }
    EXPECT_TRUE(core::create_stream(file.c_str(), true)) << "the next reader finds the file";
    EXPECT_EQ(version(), "old");
    ASSERT_TRUE(store(file, short_text));
    EXPECT_TRUE(folder_is_tidy());
}

TEST_P(each_written_file, survives_a_full_disk) {
    for (const wchar_t* library : {L"vumo_common.dll", L"vumo_stream_file.dll"})
        kit::replace_import(library, L"kernel32.dll", "WriteFile", reinterpret_cast<void*>(&write_to_small_disk));
    free_bytes = INT_MAX;
    ASSERT_TRUE(store(file, long_text));
    const std::int64_t needed = INT_MAX - free_bytes;
    kit::write_file(file, old_bytes);

    const int steps = short_or_long(8, 100);
    for (int step = 0; step <= steps; ++step) {
        free_bytes = (needed - 1) * step / steps;
        EXPECT_FALSE(store(file, long_text)) << step;
        ASSERT_EQ(version(), "old") << step;
        EXPECT_TRUE(folder_is_tidy()) << step;
    }
    free_bytes = INT_MAX;
}

TEST_P(each_written_file, is_left_alone_while_read_only_or_locked) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(store(file, long_text));
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    const unique_handle reader(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0));
    EXPECT_FALSE(store(file, long_text));

    EXPECT_EQ(version(), "old");
    EXPECT_TRUE(folder_is_tidy());
}

INSTANTIATE_TEST_SUITE_P(, each_written_file,
                         testing::Values("mp3", "aac", "mpc", "tta", "ogg", "wma", "cue", "vpl", "pls", "m3u", "m3u8"),
                         [](auto& extension) { return extension.param; });

} // namespace
