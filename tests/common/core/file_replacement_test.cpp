#include "common/core/file_replacement.h"

#include <gmock/gmock.h>

#include "common/core/files.h"
#include "common/core/utility.h"
#include "tests/common/core/captured_child.h"
#include "tests/kit/imports.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <future>
#include <thread>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

struct file_replacement_test : testing::Test {
    std::wstring folder = kit::temp_folder(L"😀");
    std::wstring path = kit::temp_file(L"😀\\곡.txt", "old");

    void expect_only(const std::string& bytes) {
        EXPECT_TRUE(kit::read_file(path) == bytes);
        EXPECT_THAT(kit::names_in(folder), ElementsAre(L"곡.txt"));
    }
};

} // namespace

TEST_F(file_replacement_test, only_the_commit_changes_the_file) {
    const std::string large(200'000, 'x');
    file_replacement(path).write(large);
    expect_only("old");

    file_replacement file(path);
    file.write_line("head");
    file.write(large);
    file.write(bytes_of("tail"));
    EXPECT_EQ(kit::read_file(path), "old");
    EXPECT_TRUE(file.commit());
    expect_only("head\r\n" + large + "tail");
}

TEST_F(file_replacement_test, the_temporary_file_can_be_edited_by_name) {
    file_replacement file(path);
    file.write("new");
    const std::wstring temporary = file.close_temporary();
    kit::write_file(temporary, kit::read_file(temporary) + " and edited");
    EXPECT_TRUE(file.commit());
    expect_only("new and edited");
}

TEST_F(file_replacement_test, a_protected_file_is_refused_and_kept) {
    unique_handle lock(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(write_file(path, "new"));
    lock.reset();

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(write_file(path, "new"));
    EXPECT_FALSE(write_file(folder + L"\\missing\\file", "new"));
    expect_only("old");
}

TEST_F(file_replacement_test, a_reader_that_allows_it_keeps_the_old_bytes) {
    unique_handle first = open_for_reading(path);
    EXPECT_TRUE(write_file(path, "new"));
    unique_handle second = open_for_reading(path);
    EXPECT_TRUE(write_file(path, "newer"));

    char bytes[8]{};
    DWORD count = 0;
    EXPECT_TRUE(ReadFile(first.get(), bytes, sizeof bytes, &count, nullptr));
    EXPECT_STREQ(bytes, "old");
    first.reset();
    second.reset();
    expect_only("newer");
}

TEST_F(file_replacement_test, setting_aside_never_overwrites_an_earlier_copy) {
    EXPECT_TRUE(set_file_aside(path));
    kit::write_file(path, "second");
    EXPECT_TRUE(set_file_aside(path));

    EXPECT_EQ(read_file(path), std::nullopt);
    EXPECT_EQ(read_file(path + L".broken"), "old");
    EXPECT_EQ(read_file(path + L".broken2"), "second");
    EXPECT_EQ(read_file(path + L".broken2", 5), std::nullopt);
}

TEST(saving, a_kill_at_any_moment_leaves_whole_files) {
    const std::wstring folder = kit::temp_folder(L"data");
    kit::write_file(folder + L"\\settings.ini", "[other]\r\nkey=kept\r\n");
    for (int kill = 0; kill < 30; ++kill) {
        captured_child child;
        ASSERT_TRUE(child.start(L"save \"" + folder + L'"'));
        ASSERT_TRUE(kit::wait_until([&] { return !child.output().empty(); }));
        Sleep(kill);
        ASSERT_TRUE(utility::kill_process(kit::program_path(L"test_child.exe").c_str()));
        ASSERT_TRUE(child.finish(kit::patience_ms));
        EXPECT_THAT(child.output(), testing::Each('+'));
        for (const std::wstring name : {L"settings.ini", L"tree.xml", L"stream.xml"})
            kit::temp_file(L"after\\" + std::to_wstring(kill) + L'\\' + name, kit::read_file(folder + L'\\' + name));
    }

    EXPECT_EQ(kit::python(R"(
import configparser, pathlib, xml.etree.ElementTree as xml
found = set()
for folder in pathlib.Path('after').iterdir():
    ini = configparser.ConfigParser()
    ini.read(folder / 'settings.ini')
    for text in [ini['app']['text']] + [xml.parse(folder / name).getroot().text for name in ('tree.xml', 'stream.xml')]:
        found.add((ini['other']['key'], len(text), len(set(text))))
print(found))"),
              "{('kept', 200000, 1)}");
    // The settings' writer and the other saves run on threads of their own, so a kill may leave a temporary file of
    // each; the next start clears them all, by the lists that the killed processes kept.
    clear_interrupted_saves();
    EXPECT_THAT(kit::names_in(folder), UnorderedElementsAre(L"settings.ini", L"stream.xml", L"tree.xml"));
}

namespace {

const std::string large_text(200'000, 'x');

void hold_flushes() {
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                        reinterpret_cast<void*>(&kit::held_flush));
}

} // namespace

TEST_F(file_replacement_test, a_save_in_the_background_leaves_the_thread_free_while_the_disk_takes_it) {
    hold_flushes();
    int failures = 0;
    {
        const saves_in_background background([&](const std::wstring&, unsigned long) { ++failures; });
        EXPECT_TRUE(write_file(path, "first " + large_text));
    }
    ASSERT_TRUE(kit::wait_until([] { return kit::flushes_held == 1; }));
    EXPECT_EQ(kit::read_file(path), "old") << "the name may point to the new bytes only once they are on the disk";

    // A later save of the file, here on a thread of its own, comes after it.
    auto later = std::async(std::launch::async, [&] { return write_file(path, "second"); });
    EXPECT_EQ(later.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    kit::held_flushes_may_go = true;
    EXPECT_TRUE(later.get());
    expect_only("second");
    EXPECT_EQ(failures, 0);
}

TEST_F(file_replacement_test, a_save_in_the_background_that_cannot_take_the_name_keeps_the_old_file_and_says_so) {
    unique_handle lock(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::promise<std::wstring> failed;
    {
        const saves_in_background background([&](const std::wstring& target, unsigned long error) {
            EXPECT_NE(error, 0u);
            failed.set_value(target);
        });
        EXPECT_TRUE(write_file(path, "new"));
    }
    auto said = failed.get_future();
    ASSERT_EQ(said.wait_for(std::chrono::milliseconds(kit::patience_ms)), std::future_status::ready);
    EXPECT_EQ(said.get(), path);
    lock.reset();
    expect_only("old");
}

CHILD_SCRIPT(ends_during_a_save_in_the_background) {
    hold_flushes();
    {
        const saves_in_background background([](const std::wstring&, unsigned long) {});
        ASSERT_TRUE(write_file(kit::temp_path(L"끝\\목록.txt"), large_text));
    }
    std::thread([] {
        Sleep(500);
        kit::held_flushes_may_go = true;
    }).detach();
    // As the program ends.
    finish_background_saves();
}

TEST(saving, the_end_of_the_program_waits_for_a_save_in_the_background) {
    const std::wstring folder = kit::temp_folder(L"끝");
    kit::write_file(folder + L"\\목록.txt", "old");
    EXPECT_EQ(kit::start_child(L"ends_during_a_save_in_the_background").wait(), 0u);
    EXPECT_TRUE(kit::read_file(folder + L"\\목록.txt") == large_text);
    EXPECT_THAT(kit::names_in(folder), ElementsAre(L"목록.txt"));
}
