/*
 * Checks the streams that core::create_stream opens for local paths: reads at any offset,
 * container paths, and rewrites of a file. Each test makes its own file and compares what the
 * stream gives with the bytes on disk. A rewrite starts with set_mode(L"r+b"), stays within its
 * own stream, and reaches the file when set_mode(L"rb") succeeds.
 */
#include "common/core/core.h"
#include "common/core/paths.h"
#include "contracts/stream.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <gmock/gmock.h>
#include <random>

namespace {

class file_stream : public testing::Test {
protected:
    static component_ptr<stream> open(const std::wstring& path) { return core::create_stream(path.c_str(), false); }

    // The result is cut to what was really read, so it is shorter than asked at the end of the
    // file and empty past it.
    static std::string read_at(stream& source, std::int64_t offset, int bytes) {
        std::string result(bytes, '\0');
        EXPECT_EQ(source.seek(offset, SEEK_SET), 0);
        result.resize(source.read(result.data(), bytes));
        return result;
    }

    kit::loaded_libraries libraries;
};

TEST_F(file_stream, reads_any_range_of_the_file) {
    std::mt19937 random(1);
    std::string bytes(100'000, '\0');
    std::ranges::generate(bytes, random);
    auto source = open(kit::temp_file(L"노래 🎵.bin", bytes));

    for (int i = 0; i < 500; ++i) {
        int offset = random() % bytes.size();
        int count = random() % (i % 2 ? 50 : 40'000);
        ASSERT_TRUE(read_at(*source, offset, count) == bytes.substr(offset, count)) << offset << " + " << count;
    }
    EXPECT_EQ(read_at(*source, 200'000, 10), "");

    char last[4];
    EXPECT_EQ(source->seek(-2, SEEK_END), 0);
    EXPECT_EQ(source->peek(last, sizeof last), 2);
    // The position is 99,998, as peek does not move it. Going back 100,000 would lead to -2, so
    // the seek must fail and leave the position alone.
    EXPECT_NE(source->seek(-100'000, SEEK_CUR), 0);
    EXPECT_EQ(source->tell(), 99'998);
}

TEST_F(file_stream, reaches_beyond_four_gibibytes) {
    auto file = kit::temp_path(L"sparse.bin");
    kit::output_of({"truncate", "--size=5G", file});
    // The text lands right after the 5 GiB that truncate set, at offset 5 << 30, which 32 bits
    // cannot hold.
    kit::output_of({"sh", "-c", "printf end >> \"$0\"", file});

    auto source = open(file);
    EXPECT_EQ(source->get_size(), (5LL << 30) + 3);
    EXPECT_EQ(read_at(*source, 5LL << 30, 10), "end");
}

TEST_F(file_stream, opens_the_last_part_of_a_container_path_and_nothing_but_files) {
    auto path = L"01|album.flac|" + kit::temp_file(L"album.cue", "sheet");
    auto source = open(path);
    EXPECT_EQ(source->path, path);
    EXPECT_EQ(read_at(*source, 0, 10), "sheet");

    for (std::wstring other : {kit::temp_path(L"missing"), kit::temp_folder(L"folder"), {L"http://127.0.0.1/"}, {}})
        EXPECT_EQ(open(other), nullptr);
}

TEST_F(file_stream, a_rewrite_reaches_the_file_only_when_it_ends_even_while_the_file_plays) {
    auto file = kit::temp_file(L"song.bin", "audio|old tag");
    auto playing = open(file);
    auto editing = open(file);

    ASSERT_TRUE(editing->set_mode(L"r+b"));
    editing->truncate(6);
    editing->seek(6, SEEK_SET);
    EXPECT_EQ(editing->write("new", 3), 3);
    EXPECT_EQ(read_at(*editing, 0, 99), "audio|new");
    EXPECT_EQ(kit::read_file(file), "audio|old tag");

    EXPECT_TRUE(editing->set_mode(L"rb"));
    EXPECT_EQ(kit::read_file(file), "audio|new");
    EXPECT_EQ(read_at(*editing, 0, 99), "audio|new");
    // A stream opened before the rewrite keeps reading the old bytes, although the path now leads
    // to the new ones.
    EXPECT_EQ(read_at(*playing, 0, 99), "audio|old tag");
}

TEST_F(file_stream, an_abandoned_or_refused_rewrite_leaves_the_file) {
    auto file = kit::temp_file(L"music/song.bin", "audio");
    auto source = open(file);
    EXPECT_EQ(source->write("x", 1), 0);

    ASSERT_TRUE(source->set_mode(L"r+b"));
    source->truncate(0);
    // Closing without a return to L"rb" drops the rewrite, even one that truncated everything.
    source->close();
    EXPECT_EQ(kit::read_file(file), "audio");

    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    source = open(file);
    source->set_mode(L"r+b");
    source->write("x", 1);
    EXPECT_FALSE(source->set_mode(L"rb"));
    EXPECT_EQ(kit::read_file(file), "audio");
    // A refused rewrite may leave no other file behind in the folder.
    EXPECT_THAT(kit::names_in(std::wstring(folder_of(file))), testing::ElementsAre(L"song.bin"));
}

} // namespace
