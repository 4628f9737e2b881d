/*
 * Checks that members of ZIP and RAR archives can be opened as streams and read at any position.
 * The parameterised tests run once for each format, with `pack` choosing the packer, and address a
 * member as "name|archive". Tests with passwords involve two threads: one opens the member and
 * waits, the other shows the dialog. The remaining tests cover what belongs to one format, and
 * what happens to a waiting question when the program ends.
 */
#include "common/core/paths.h"
#include "plugins/input/archive/passwords.h"
#include "plugins/input/archive/rar_archive.h"
#include "plugins/input/archive/ui_thread.h"
#include "plugins/input/archive/zip_archive.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/plugins/input/archive/archive_fixtures.h"

#include <future>
#include <gmock/gmock.h>
#include <random>

namespace {

std::string read_at(stream& member, std::int64_t offset, int bytes) {
    std::string result(bytes, '\0');
    EXPECT_EQ(member.seek(offset, SEEK_SET), 0);
    // Cut to what was really read, so a range that runs past the end gives a shorter string.
    result.resize(member.read(result.data(), bytes));
    return result;
}

class each_archive : public testing::TestWithParam<std::string> {
protected:
    each_archive() { ui_thread::start(); }
    // The body of the destructor runs before the members are destroyed, so the UI thread is
    // stopped while the libraries are still loaded.
    ~each_archive() override { ui_thread::stop(); }

    std::wstring pack(const archive_members& members, const char* password = "") {
        return GetParam() == "zip" ? zip_of(members, password) : rar_of(members, password);
    }

    // Opens the member on another thread, as playback does, and answers the dialog that this one shows.
    static bool opens_with(const std::wstring& entry, const std::string& password) {
        // The lambda refers to the caller's arguments, which is sound because `get` below waits
        // for the result before this function returns.
        auto opened = std::async(std::launch::async, [&] { return open_member_stream(entry) != nullptr; });
        kit::meanwhile([&] {
            HWND dialog = kit::wait_for_window(file_name_of(container_file_of(entry)));
            kit::activate(dialog);
            kit::type_text(password);
            kit::screenshot(L"password_" + std::wstring(extension_of(entry)), dialog);
            kit::press_key(password.empty() ? "Escape" : "Return");
            // Waiting here keeps the dialog's side running until the open has finished and not
            // just until the key was pressed.
            opened.wait();
        });
        return opened.get();
    }

    kit::loaded_libraries libraries;
    const std::string bytes = kit::to_pcm(kit::noise(14));
    const std::wstring file = kit::temp_file(L"loose.bin", bytes);
};

TEST_P(each_archive, gives_any_range_of_a_member) {
    // The archive and one member have names outside ASCII, and another member stands before the
    // one that is read, so its data does not come first.
    auto archive = kit::fixtures::named(L"묶음 🎵." + std::wstring(GetParam().begin(), GetParam().end()),
                                        pack({{L"first.txt", kit::temp_file(L"first", "1")}, {L"노래.bin", file}}));
    auto member = open_member_stream(L"노래.bin|" + archive);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->get_size(), std::ssize(bytes));

    // The fixed seed repeats the same ranges on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    for (int i = 0; i < 40; ++i) {
        int offset = random() % bytes.size();
        // Odd rounds read up to 49 bytes and even ones up to 1,499,999. A range may cross the end;
        // `substr` then shortens the expected text just as the read must.
        int count = random() % (i % 2 ? 50 : 1'500'000);
        ASSERT_TRUE(read_at(*member, offset, count) == bytes.substr(offset, count)) << offset << " + " << count;
    }
    EXPECT_EQ(member->seek(1, SEEK_END), -1);
    // A member that is not there, an archive without a member, and a path that goes through a
    // member which is itself no archive.
    for (std::wstring other : {L"missing.bin|" + archive, archive, L"a|노래.bin|" + archive})
        EXPECT_FALSE(open_member_stream(other));
}

TEST_P(each_archive, asks_for_the_password_until_one_works) {
    auto archive = pack({{L"a.bin", file}, {L"b.bin", file}}, "secret");

    // A cancelled dialog and a wrong password both fail the open, and neither is remembered: the
    // dialog has to appear again for the next call.
    EXPECT_FALSE(opens_with(L"a.bin|" + archive, ""));
    EXPECT_FALSE(opens_with(L"a.bin|" + archive, "wrong"));
    EXPECT_TRUE(opens_with(L"a.bin|" + archive, "secret"));

    // Nobody answers a dialog here, so this opens only if the password that worked for the first
    // member is kept for the whole archive.
    auto other_member = open_member_stream(L"b.bin|" + archive);
    ASSERT_TRUE(other_member);
    EXPECT_TRUE(read_at(*other_member, 0, int(bytes.size())) == bytes);
}

TEST_P(each_archive, survives_damage) {
    std::string intact = kit::read_file(pack({{L"a.bin", kit::temp_file(L"small", std::string(300, 'a'))}}));
    // Damage can make a member look encrypted. With the UI thread stopped, a question for the
    // password ends at once and does not wait for an answer. The fixture's destructor stops it a
    // second time.
    ui_thread::stop();
    auto damaged = kit::temp_path(GetParam() == "zip" ? L"damaged.zip" : L"damaged.rar");

    for (std::size_t at = 0; at < intact.size(); ++at) {
        std::string flipped = intact;
        // One bit changes in each round, and which one moves along with the position: byte 10 has
        // bit 2 flipped.
        flipped[at] ^= char(1 << at % 8);
        // Each position gives two files, one with the flipped bit and one cut off before that
        // byte, beginning with an empty file. The member is small because the number of opens
        // grows with the archive.
        for (const std::string& version : {flipped, intact.substr(0, at)}) {
            kit::write_file(damaged, version);
            // A damaged archive may still open; what counts is that it never gives more bytes than
            // it claims to hold.
            if (auto member = open_member_stream(L"a.bin|" + damaged)) {
                EXPECT_LE(std::ssize(read_at(*member, 0, 1000)), member->get_size());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, each_archive, testing::Values("zip", "rar"), [](auto& kind) { return kind.param; });

TEST(rar_archive, a_missing_volume_or_an_absurd_size_fails_the_open) {
    for (const char* flaw : {"split", "huge"}) {
        auto archive = rar_of({{L"a.bin", kit::temp_file(L"a", "audio")}}, "", flaw);
        // The headers themselves are intact, so the member is listed in both cases. Only the open
        // can notice that its data goes on elsewhere, or that five stored bytes claim to be 1 TiB.
        EXPECT_THAT(list_rar_members(archive), testing::Optional(testing::ElementsAre(L"a.bin")));
        EXPECT_FALSE(open_member_stream(L"a.bin|" + archive)) << flaw;
    }
}

TEST(zip_archive, opens_members_that_are_encrypted_with_aes) {
    const std::string bytes = kit::to_pcm(kit::noise(2));
    const std::wstring archive = kit::unique_temp_path(L"zip");
    kit::output_of({"7z", "a", "-tzip", "-mem=AES256", "-psecret", archive, kit::temp_file(L"packed\\a.bin", bytes)});
    // Stored beforehand, so the open finds the password and needs no dialog; this test starts no
    // UI thread.
    remember_password(archive, L"secret");

    auto member = open_member_stream(L"a.bin|" + archive);
    ASSERT_TRUE(member);
    EXPECT_TRUE(read_at(*member, 0, int(bytes.size())) == bytes);
}

TEST(zip_archive, reads_names_in_the_code_page) {
    auto archive = kit::temp_path(L"old.zip");
    // The name is written as ASCII and then replaced in the finished bytes, so no flag marks it as
    // UTF-8. Two Korean syllables take four bytes in cp949, as many as "NAME", so the lengths and
    // offsets in the archive still hold.
    kit::python("import io, zipfile\n"
                "packed = io.BytesIO()\n"
                "with zipfile.ZipFile(packed, 'w') as archive: archive.writestr('NAME.mp3', 'audio')\n"
                "open(sys.argv[1], 'wb').write(packed.getvalue().replace(b'NAME', '노래'.encode('cp949')))",
                {archive});

    EXPECT_THAT(list_zip_members(archive), testing::Optional(testing::ElementsAre(L"노래.mp3")));
    EXPECT_TRUE(open_member_stream(L"노래.mp3|" + archive));
}

TEST(archive_password, is_not_waited_for_once_the_program_ends) {
    ui_thread::start();
    auto asked = std::async(std::launch::async, [] { return ask_password(L"a.zip"); });
    // Returns once a message for this thread has arrived, which shows that the question was asked.
    // The message is not dispatched, so the other thread is still waiting when the stop comes, and
    // has to be released with no password.
    ASSERT_TRUE(WaitMessage());
    ui_thread::stop();
    EXPECT_EQ(asked.get(), std::nullopt);
}

} // namespace
