#include <gmock/gmock.h>

#include "common/core/file_version_info.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"

using testing::ElementsAre;

namespace {

std::vector<std::wstring> texts_of(const std::vector<stringx>& list) {
    std::vector<std::wstring> texts;
    for (const stringx& text : list)
        texts.push_back(text.wstr());
    return texts;
}

} // namespace

TEST(utility, takes_texts_and_paths_apart) {
    std::vector<stringx> pieces;
    for (const wchar_t* text : {L"a|b||c", L"", L"d|"})
        utility::string_tokenizer(text, L"|", pieces);
    EXPECT_THAT(texts_of(pieces), ElementsAre(L"a", L"b", L"", L"c", L"d", L""));
    EXPECT_TRUE(utility::is_number(L"0123"));
    EXPECT_FALSE(utility::is_number(L"-1"));

    const std::pair<stringx, const wchar_t*> cases[] = {
        {utility::make_number_string(L"1234567"), L"1,234,567"},
        {utility::make_number_string(L"12a"), L""},
        {utility::get_file_name(L"C:\\dir\\a.mp3"), L"a.mp3"},
        {utility::get_file_extension(L"C:\\dir\\a.b.mp3"), L"mp3"},
        {utility::get_file_extension(L"C:\\dir\\file"), L"C:\\dir\\file"},
        {utility::get_folder_name(L"C:\\dir\\a.mp3"), L"C:\\dir"},
        {utility::get_folder_name(L"a.mp3"), L""},
        {utility::check_filename(L"C:\\dir\\a?b:c*<|\">/.mp3"), L"abc.mp3"},
    };
    for (const auto& [result, expected] : cases)
        EXPECT_STREQ(result.wvalue(), expected);
}

TEST(utility, make_file_path_changes_the_name_and_never_the_folder) {
    const std::wstring song = kit::temp_file(L"a.b\\song.mp3", "");
    kit::temp_file(L"a.b\\song(1).mp3", "");
    const std::wstring bare = kit::temp_file(L"a.b\\song", "");
    EXPECT_EQ(utility::make_file_path(song.c_str()).wstr(), kit::temp_path(L"a.b\\song(1)(1).mp3"));
    EXPECT_EQ(utility::make_file_path(bare.c_str()).wstr(), bare + L"(1)");
}

TEST(utility, convert_filename_names_the_same_file_for_narrow_functions) {
    const std::wstring existing = kit::temp_file(L"เพลง\\เพลง.mp3", "");
    EXPECT_NE(GetFileAttributesA(utility::convert_filename(existing.c_str()).c_str()), INVALID_FILE_ATTRIBUTES);

    const std::wstring future = kit::temp_path(L"เพลง\\a long 이름.playlist");
    const std::string narrow = utility::convert_filename(future.c_str());
    EXPECT_FALSE(kit::exists(future));
    ASSERT_TRUE(CreateDirectoryA(narrow.c_str(), nullptr));
    EXPECT_TRUE(kit::exists(future));
}

TEST(utility, find_files_lists_matches_in_code_unit_order) {
    for (const wchar_t* name : {L"a.MP3", L"B.mp3", L"a b.ogg", L"a\\😀.mp3", L"x.mp3.bak", L".hidden\\h.mp3", L"mp3"})
        kit::temp_file(std::wstring(L"m\\") + name, "");
    const std::wstring m = kit::temp_folder(L"m") + L'\\';

    std::vector<stringx> flat{L"~earlier"};
    utility::find_files(kit::temp_path(L"m").c_str(), L"mp3", flat, false);
    EXPECT_THAT(texts_of(flat), ElementsAre(m + L"B.mp3", m + L"a.MP3", m + L"mp3", L"~earlier"));

    std::vector<std::wstring> deep;
    utility::find_files(m.c_str(), L"ogg;mp3", deep, true);
    EXPECT_THAT(deep, ElementsAre(m + L"B.mp3", m + L"a b.ogg", m + L"a.MP3", m + L"a\\😀.mp3", m + L"mp3"));
}

TEST(utility, find_files_gives_a_name_that_opens_for_each_that_windows_cannot_hold) {
    const std::wstring folder = kit::temp_folder(L"다른 시스템");
    // Written from Linux, as a disk or a share from another system holds them.
    const std::string names =
        "a?.wav/b*.wav/c|.wav/d<.wav/e>.wav/f\".wav/g.wav./h.wav /CON.wav/nul.wav/Aux.WAV/보통.wav";
    kit::python("for name in sys.argv[2].split('/'): open(sys.argv[1] + '/' + name, 'w', encoding='utf-8').write(name)",
                {folder, names});

    std::vector<std::wstring> found;
    utility::find_files(folder.c_str(), L"wav", found, false);
    std::vector<std::string> opened;
    for (const std::wstring& path : found)
        opened.push_back(kit::read_file(path));
    std::ranges::sort(opened);
    std::vector<std::string> written;
    for (std::string_view name : split(std::string_view(names), '/'))
        written.emplace_back(name);
    std::ranges::sort(written);
    EXPECT_EQ(opened, written);
    EXPECT_THAT(found, testing::Contains(folder + L"\\보통.wav")) << "a name that Windows holds stays as it is";
}

TEST(utility, check_directory_creates_what_is_missing) {
    const std::wstring deep = kit::temp_path(L"x") + L"\\y\\z";
    EXPECT_TRUE(utility::check_directory((deep + L'\\').c_str()));
    EXPECT_TRUE(kit::exists(deep));
    EXPECT_FALSE(utility::check_directory(kit::temp_file(L"file", "").c_str()));
    EXPECT_FALSE(utility::check_directory(L"Q:\\no\\drive"));
    EXPECT_TRUE(kit::exists(utility::find_system_folder(utility::documents_folder).wstr()));
}

TEST(utility, profile_strings_come_back_trimmed) {
    const stringx file = kit::temp_path(L"list.pls");
    EXPECT_NE(utility::write_profile_string(file, L"playlist", L"File1", L" 노래 "), 0);
    EXPECT_EQ(utility::get_profile_string(file, L"playlist", L"File1", L"", 100).wstr(), L"노래");
    EXPECT_EQ(utility::get_profile_string(file, L"playlist", L"File2", L" none ", 100).wstr(), L"none");
}

TEST(utility, md5_agrees_with_python_at_every_padding_length) {
    std::vector<unsigned char> input;
    std::wstring digests;
    for (unsigned length = 0; length < 200; input.push_back(length++)) {
        unsigned char digest[16];
        utility::md5_encrypt(input.data(), length, digest);
        for (unsigned char byte : digest)
            digests += format_wide(L"%02x", byte);
    }
    EXPECT_EQ(
        to_utf8(digests),
        kit::python("import hashlib\nprint(''.join(hashlib.md5(bytes(range(n))).hexdigest() for n in range(200)))"));
}

TEST(file_version_info, reads_the_numbers_and_the_texts_of_the_users_language) {
    file_version_info version;
    ASSERT_TRUE(version.create(kit::program_path(L"test_child.exe").c_str()));
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(version.get_file_version(part), 4 - part);
        EXPECT_EQ(version.get_product_version(part), 8 - part);
    }
    EXPECT_EQ(version.get_file_version(5), 0);
    EXPECT_EQ(version.get_file_type(), DWORD{VFT_APP});
    EXPECT_STREQ(version.get_product_name(), L"아이");
    EXPECT_STREQ(version.get_original_filename(), L"test_child.exe");
    EXPECT_STREQ(version.get_comments(), L"");

    EXPECT_FALSE(version.create(kit::temp_file(L"plain.exe", "no program").c_str()));
    EXPECT_EQ(version.get_file_version(3), 0);
    EXPECT_STREQ(version.get_product_name(), L"");
}
