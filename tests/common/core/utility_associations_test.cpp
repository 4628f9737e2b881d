#include <gtest/gtest.h>

#include "common/core/handles.h"
#include "common/core/utility.h"
#include "tests/kit/files.h"

namespace {

constexpr wchar_t cd_command[] = L"AudioCD\\shell\\play\\command";
const std::wstring none = L"(none)";

std::wstring value_of(const wchar_t* key, const wchar_t* name = nullptr) {
    wchar_t text[1024];
    DWORD size = sizeof text;
    const DWORD flags = RRF_RT_ANY | RRF_NOEXPAND;
    return RegGetValueW(HKEY_CLASSES_ROOT, key, name, flags, nullptr, text, &size) == ERROR_SUCCESS ? text : none;
}

void set_value(const wchar_t* key, const std::wstring& text, DWORD type = REG_SZ) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key, nullptr, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t)),
              ERROR_SUCCESS);
}

struct associations : testing::Test {
    ~associations() override {
        for (const wchar_t* key : {L".one", L".two", L".cda", L"AudioCD", L"DiVuRariva.Audio"})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }

    const std::wstring player = L'"' + kit::program_path(L"vumo_player.exe") + L'"';
};

} // namespace

TEST_F(associations, removal_gives_extensions_back_to_their_former_owners) {
    set_value(L".one", L"Other.File");
    utility::registry_file({L"one", L"two"}, true, false);
    utility::registry_file({L"one"}, true, false);
    EXPECT_TRUE(utility::registry_file_connected(L"one"));
    EXPECT_EQ(value_of(L".two"), L"DiVuRariva.Audio");
    EXPECT_EQ(value_of(L"DiVuRariva.Audio\\Shell\\Open\\command"), player + L" \"%1\"");
    EXPECT_EQ(value_of(L"DiVuRariva.Audio\\Shell\\Enqueue\\command"), player + L" /add \"%1\"");

    utility::registry_file({L"one", L"two"}, false, true);
    EXPECT_FALSE(utility::registry_file_connected(L"one"));
    EXPECT_EQ(value_of(L".one"), L"Other.File");
    EXPECT_EQ(value_of(L".one", L"VuMo_backup"), none);
    EXPECT_EQ(value_of(L".two"), none);
    EXPECT_EQ(value_of(L"DiVuRariva.Audio"), none);
}

TEST_F(associations, a_program_that_took_an_extension_over_keeps_it) {
    set_value(L".one", L"Earlier.File");
    utility::registry_file({L"one"}, true, false);
    set_value(L".one", L"Later.File");
    utility::registry_file({L"one"}, false, false);
    EXPECT_EQ(value_of(L".one"), L"Later.File");
}

TEST_F(associations, the_cd_command_is_borrowed_only_where_one_exists) {
    utility::registry_file({L"cda"}, true, false);
    EXPECT_EQ(value_of(cd_command), none);

    set_value(cd_command, L"%ProgramFiles%\\other.exe", REG_EXPAND_SZ);
    utility::registry_file({L"CDA", L"cda"}, true, false);
    EXPECT_EQ(value_of(cd_command), player + L" \"%1\"");
    utility::registry_file({L"cda"}, false, false);
    EXPECT_EQ(value_of(cd_command), L"%ProgramFiles%\\other.exe");
}

TEST_F(associations, folder_verbs_come_and_go) {
    utility::registry_folder(true);
    EXPECT_TRUE(utility::rgistry_folder_connected());
    EXPECT_EQ(value_of(L"Directory\\Shell\\DiVuRariva.Play"), L"뷰모 플레이어 열기(&P)");
    EXPECT_EQ(value_of(L"Directory\\Shell\\DiVuRariva.Enqueue\\Command"), player + L" /add \"%1\"");

    utility::registry_folder(false);
    EXPECT_FALSE(utility::rgistry_folder_connected());
    EXPECT_EQ(value_of(L"Directory\\Shell\\DiVuRariva.Enqueue"), none);
}
