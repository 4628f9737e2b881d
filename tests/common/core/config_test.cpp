#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <optional>

#include "common/core/config_section.h"
#include "common/core/config_var.h"
#include "common/core/ini_text.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "tests/common/core/captured_child.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

namespace {

std::wstring settings_path() {
    return kit::program_path(L"vumo_player.ini");
}

// The settings as Python reads the file, section.key=value, one a line.
std::string judged_settings() {
    return kit::python(R"(
import configparser
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1], encoding='utf-8')
print('\n'.join(f'{section}.{key}={value}' for section in ini.sections() for key, value in ini[section].items())))",
                       {settings_path()});
}

std::string judged_value(const std::wstring& path) {
    return kit::python(R"(
import configparser
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1], encoding='utf-8')
print(ini['app']['text']))",
                       {path});
}

} // namespace

TEST(config_var, texts_are_stored_as_utf8_and_come_back_whole) {
    ASSERT_EQ(GetACP(), 949u);
    const std::wstring texts[] = {L"한글한", L"😀 a=b;[c] %title%", L"\"a\" \"b\"", std::wstring(5000, L'한')};
    for (const std::wstring& text : texts) {
        config_var().write(L"app", L"text", text.c_str());
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), text);
        EXPECT_EQ(judged_value(settings_path()), to_utf8(text));
    }
}

TEST(config_var, works_in_a_program_folder_outside_the_code_page) {
    const std::wstring folder = kit::temp_folder(L"เพลง 😀");
    for (const std::wstring& name : kit::names_in(kit::program_path(L".")))
        if (name.ends_with(L".dll") || name == L"test_child.exe")
            kit::write_file(folder + L'\\' + name, kit::read_file(kit::program_path(name)));
    captured_child child;
    ASSERT_TRUE(child.start(L"set 한글한", folder + L"\\test_child.exe"));
    ASSERT_TRUE(child.finish(kit::patience_ms));
    EXPECT_EQ(judged_value(folder + L"\\vumo_player.ini"), "한글한");
}

TEST(config_var, writing_touches_nothing_but_its_value) {
    kit::write_file(settings_path(), "; mine\r\n[App]\r\n;size=0\r\nSize = 1\r\nold=\xC7\xD1\r\n\r\n[b]\r\nsize=2");
    const config_var settings;
    settings.write_int(L"app", L"size", -3);
    settings.write(L"app", L"text", L"x\nsize=9\r[c]");
    settings.write_float(L"new", L"gain", 0.5);

    EXPECT_EQ(kit::read_file(settings_path()),
              "; mine\r\n[App]\r\n;size=0\r\nSize =-3\r\nold=\xC7\xD1\r\ntext=x size=9 [c]\r\n\r\n[b]\r\nsize=2\r\n"
              "[new]\r\ngain=0.500000\r\n");
    EXPECT_EQ(settings.read_int(L"b", L"size"), 2);
    EXPECT_EQ(settings.read_float(L"new", L"gain"), 0.5);
}

TEST(config_var, reads_files_as_editors_save_them) {
    const std::wstring_view utf16 = L"\xFEFF[app]\r\ntext=한\r\n";
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF[app]\n  text =  한 \n"),
                                     std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)}) {
        kit::write_file(settings_path(), bytes);
        config_var().write_int(L"app", L"other", 1);
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"한");
    }
}

// The index that makes a read cheap must find what a look along the lines would: the first section of a name, and in
// it the first key, whatever the blanks, the case or the line breaks.
TEST(ini_text, finds_the_first_of_each_name_and_edits_it_in_place) {
    const std::string bytes = "key=before any section\r\n[App]\r\n Name = first \r\nname=second\r\n;hidden=1\r\n"
                              "  ;also=1\r\nempty=\r\n[other]\r\nx=1\r\n[ app ]\r\nlate=ignored\r\n[open\r\ny=2\r\n"
                              "[cr]\rlone=3\rnext=4\n[]\r\nblank=5";
    const ini_text text(bytes);
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
    } cases[] = {
        {"app", "key", std::nullopt},
        {"app", "name", "first"},
        {"APP ", " NAME", "first"},
        {"app", "hidden", std::nullopt},
        {"app", ";hidden", std::nullopt},
        {"app", "also", std::nullopt},
        {"app", "empty", ""},
        {"app", "late", std::nullopt},
        {"other", "x", "1"},
        {"other", "name", std::nullopt},
        {"open", "y", "2"},
        {"cr", "lone", "3"},
        {"cr", "next", "4"},
        {"", "blank", "5"},
        {"missing", "x", std::nullopt},
    };
    for (const auto& [section, key, value] : cases)
        EXPECT_EQ(text.get(section, key), value) << section << '/' << key;

    ini_text edited(bytes);
    edited.set("APP", "name", "z");
    edited.set("app", "new", "v");
    edited.set("cr", "lone", "31");
    edited.set("fresh", "k", "a\nb");
    EXPECT_EQ(edited.bytes(),
              "key=before any section\r\n[App]\r\n Name =z\r\nname=second\r\n;hidden=1\r\n"
              "  ;also=1\r\nempty=\r\nnew=v\r\n[other]\r\nx=1\r\n[ app ]\r\nlate=ignored\r\n[open\r\ny=2\r\n"
              "[cr]\rlone=31\rnext=4\n[]\r\nblank=5\r\n[fresh]\r\nk=a b\r\n");
    EXPECT_EQ(edited.get("app", "new"), "v");
    EXPECT_EQ(edited.get("fresh", "k"), "a b");
}

// An editor saves UTF-16 with its mark in either order, and a file joined from two (`type a.ini b.ini`) holds the
// second one's UTF-8 mark in the middle, before a section or a key.
TEST(ini_text, reads_the_marks_that_editors_and_joins_leave) {
    const auto utf16 = [](std::wstring_view text, bool big_endian) {
        return to_utf16(L"\xFEFF" + std::wstring(text), big_endian);
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-16 little-endian", utf16(L"[app]\r\ntext=한\r\n", false)},
        {"UTF-16 big-endian", utf16(L"[app]\r\ntext=한\r\n", true)},
        {"a mark before a section", "[other]\r\nx=1\r\n\xEF\xBB\xBF[app]\r\ntext=한\r\n"},
        {"a mark before a key", "\xEF\xBB\xBF[app]\r\nx=1\r\n\xEF\xBB\xBFtext=한\r\n"},
        {"a mark before blanks", "[other]\n\xEF\xBB\xBF  [app]\n\xEF\xBB\xBF\ttext =한\n"},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(ini_text(bytes).get("APP", "Text"), "한") << what;
        ini_text edited(bytes);
        edited.set("app", "text", "둘");
        EXPECT_EQ(edited.get("app", "text"), "둘") << what;
        EXPECT_EQ(std::ranges::count(edited.bytes(), '='), std::ranges::count(ini_text(bytes).bytes(), '='))
            << what << ": the edit found the line, and added none";
    }
}

namespace {

FILETIME written_time(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

void set_written_time(const std::wstring& path, FILETIME time) {
    unique_handle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time));
}

} // namespace

// Another program, or the user with an editor, may change the file while the player runs. A file system may store
// the time in steps of up to two seconds, so a rewrite of the same size may keep the time of the file it replaces.
TEST(config_var, sees_every_change_that_another_program_makes) {
    constexpr ULONGLONG hour = 3600 * 10'000'000ULL;
    for (const bool long_ago : {true, false}) {
        kit::write_file(settings_path(), "[app]\r\ntext=old\r\n");
        FILETIME old_time = written_time(settings_path());
        if (long_ago) {
            const ULONGLONG then = ULARGE_INTEGER{{old_time.dwLowDateTime, old_time.dwHighDateTime}}.QuadPart - hour;
            old_time = {static_cast<DWORD>(then), static_cast<DWORD>(then >> 32)};
            set_written_time(settings_path(), old_time);
        }
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"old");
        kit::write_file(settings_path(), "[app]\r\ntext=new\r\n");
        if (!long_ago)
            set_written_time(settings_path(), old_time);
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"new") << long_ago;
        DeleteFileW(settings_path().c_str());
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"") << long_ago;
    }
}

// A table of settings loads from one moment of the file: within a burst only this process's own writes are seen, and
// the burst's end lets the next read see another program's change again, however recent the file.
TEST(config_var, a_burst_of_reads_sees_its_own_writes_and_then_every_other_change) {
    kit::write_file(settings_path(), "[app]\r\ntext=old\r\nother=1\r\n");
    {
        const config_read_burst burst;
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"old");
        kit::write_file(settings_path(), "[app]\r\ntext=new\r\nother=2\r\n");
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"old");
        config_var().write(L"app", L"mine", L"3");
        EXPECT_EQ(config_var().read(L"app", L"mine").wstr(), L"3");
        EXPECT_EQ(config_var().read(L"app", L"other").wstr(), L"2");
        kit::write_file(settings_path(), "[app]\r\ntext=newer\r\n");
    }
    EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"newer");
    EXPECT_EQ(config_var().read(L"app", L"mine").wstr(), L"");
}

// A burst of reads begins from the file as it is, also where this process wrote it last: a removal or a rewrite by
// another program since then is seen, as a table of settings loaded again after its file was removed finds defaults,
// and the exit's saves, reads and writes in one burst, go onto what the other program left.
TEST(config_var, a_burst_of_reads_sees_what_another_program_did_after_this_process_wrote) {
    const struct {
        const char* what;
        std::optional<std::string> theirs;
        const wchar_t* read;
        std::string saved;
    } cases[] = {
        {"removed", std::nullopt, L"", "[app]\r\nmore=1\r\n"},
        {"rewritten", "[app]\r\ntext=theirs, a longer one\r\n", L"theirs, a longer one",
         "[app]\r\ntext=theirs, a longer one\r\nmore=1\r\n"},
    };
    for (const bool in_a_write_burst : {false, true})
        for (const auto& [what, theirs, read, saved] : cases) {
            const std::string name = std::string(what) + (in_a_write_burst ? ", in a write burst" : "");
            kit::write_file(settings_path(), "[app]\r\ntext=old\r\n");
            {
                std::optional<config_write_burst> writes;
                if (in_a_write_burst)
                    writes.emplace();
                config_var().write(L"app", L"text", L"mine");
            }
            {
                const config_read_burst burst;
                EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"mine") << name;
            }
            if (theirs)
                kit::write_file(settings_path(), *theirs);
            else
                DeleteFileW(settings_path().c_str());
            {
                const config_read_burst burst;
                std::optional<config_write_burst> writes;
                if (in_a_write_burst)
                    writes.emplace();
                EXPECT_EQ(config_var().read(L"app", L"text").wstr(), read) << name;
                config_var().write(L"app", L"more", L"1");
                EXPECT_EQ(config_var().read(L"app", L"text").wstr(), read) << name;
            }
            EXPECT_EQ(kit::read_file(settings_path()), saved) << name;
        }
}

// The writes of an exit, most of them of values that the file holds: a change that another program makes between them
// stays, after this process's own write and after a read alike.
TEST(config_var, a_burst_of_writes_keeps_what_another_program_wrote_between_them) {
    for (const bool after_own_write : {true, false}) {
        kit::write_file(settings_path(), "[app]\r\ntext=old\r\n");
        {
            const config_read_burst burst;
            EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"old");
            if (after_own_write) {
                EXPECT_TRUE(config_var().write(L"app", L"mine", L"1"));
            }
            EXPECT_TRUE(config_var().write(L"app", L"text", L"old"));
            kit::write_file(settings_path(), kit::read_file(settings_path()) + "[other]\r\nkey=theirs\r\n");
            EXPECT_TRUE(config_var().write(L"app", L"text", L"old"));
            EXPECT_TRUE(config_var().write(L"app", L"mine", L"2"));
            EXPECT_TRUE(config_var().write(L"app", L"text", L"old"));
        }
        EXPECT_EQ(kit::read_file(settings_path()), "[app]\r\ntext=old\r\nmine=2\r\n[other]\r\nkey=theirs\r\n")
            << after_own_write;
    }
}

// A file replaced gets a new identity; one only written to keeps its own.
ULONGLONG file_identity(const std::wstring& path) {
    unique_handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file.get(), &info);
    return ULARGE_INTEGER{{info.nFileIndexLow, info.nFileIndexHigh}}.QuadPart;
}

// A page of settings applied rewrites the file once, and leaves what its writes one by one would have left, with
// what another program wrote between them; its reads see its own writes.
TEST(config_var, a_write_burst_replaces_the_file_once_with_what_each_write_would_have_left) {
    const std::string start = "[app]\r\ntext=old\r\nkept=1\r\n";
    // Counts the replacements as the writes go, and then as the burst ends.
    ULONGLONG identity = 0;
    int replacements = 0;
    const auto count = [&] {
        const ULONGLONG now = file_identity(settings_path());
        replacements += now != identity;
        identity = now;
    };
    const auto write_page = [&](bool another_program) {
        config_var().write(L"app", L"text", L"새 값");
        count();
        config_var().write_int(L"app", L"kept", 1);
        config_var().write(L"app", L"line", L"one\ntwo");
        count();
        if (another_program) {
            kit::write_file(settings_path(), kit::read_file(settings_path()) + "[other]\r\nkey=theirs\r\n");
            identity = file_identity(settings_path());
        }
        config_var().write(L"page", L"size", L"3");
        count();
        config_var().write(L"app", L"text", L"newest");
        count();
    };
    for (const bool another_program : {false, true}) {
        kit::write_file(settings_path(), start);
        write_page(another_program);
        const std::string one_by_one = kit::read_file(settings_path());

        kit::write_file(settings_path(), start);
        identity = file_identity(settings_path());
        replacements = 0;
        {
            const config_write_burst burst;
            const config_write_burst inner;
            write_page(another_program);
            EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"newest");
            EXPECT_EQ(config_var().read_int(L"page", L"size"), 3);
        }
        count();
        EXPECT_EQ(replacements, 1) << another_program;
        EXPECT_EQ(kit::read_file(settings_path()), one_by_one) << another_program;
        EXPECT_EQ(config_var().read(L"app", L"text").wstr(), L"newest");
    }
}

// A burst whose file cannot be written names the file once at the end, as a single write that fails does, and the
// file keeps its bytes.
TEST(config_var, a_write_burst_that_cannot_save_keeps_the_file_and_names_it) {
    const std::string stored = "[app]\r\nkept=1\r\n";
    kit::write_file(settings_path(), stored);
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_READONLY));
    {
        const config_write_burst burst;
        config_var().write(L"app", L"mute", L"on");
        config_var().write_int(L"app", L"volume", 7);
    }
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(kit::read_file(settings_path()), stored);
    EXPECT_EQ(unsaved_settings_files(), std::vector{settings_path()});
    {
        const config_write_burst burst;
        config_var().write(L"app", L"mute", L"on");
        config_var().write_int(L"app", L"volume", 7);
    }
    EXPECT_TRUE(unsaved_settings_files().empty());
    EXPECT_EQ(config_var().read_int(L"app", L"volume"), 7);
}

TEST(config_var, a_list_of_keys_reads_as_each_key_alone) {
    kit::write_file(settings_path(), "[app]\r\nname0 = 하나 \r\nname2=둘\r\n[other]\r\nname1=x\r\n");
    const std::vector<std::wstring> keys{L"name0", L"name1", L"NAME2"};
    const std::vector<stringx> values = config_var().read_each(L"app", keys);
    ASSERT_EQ(values.size(), keys.size());
    for (std::size_t index = 0; index < keys.size(); ++index)
        EXPECT_EQ(values[index].wstr(), config_var().read(L"app", keys[index].c_str()).wstr()) << index;
    EXPECT_EQ(values[0].wstr(), L"하나");
    EXPECT_EQ(values[1].wstr(), L"");
    EXPECT_EQ(values[2].wstr(), L"둘");
}

TEST(config_var, a_file_that_cannot_be_read_is_not_started_afresh_and_the_lost_value_is_named) {
    kit::write_file(settings_path(), "[app]\r\nkept=1\r\n");
    unique_handle lock(
        CreateFileW(settings_path().c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(config_var().write_int(L"app", L"other", 2));
    lock.reset();
    EXPECT_EQ(config_var().read_int(L"app", L"kept"), 1);
    EXPECT_EQ(unsaved_settings_files(), std::vector{settings_path()});

    EXPECT_TRUE(config_var().write_int(L"app", L"kept", 3));
    EXPECT_EQ(unsaved_settings_files(), std::vector{settings_path()}) << "only writing it again saves the lost value";
    EXPECT_TRUE(config_var().write_int(L"app", L"other", 2));
    EXPECT_TRUE(unsaved_settings_files().empty());
}

TEST(config_var, a_read_only_file_refuses_a_change_and_keeps_its_bytes) {
    const std::string stored = "[app]\r\nkept=1\r\n";
    kit::write_file(settings_path(), stored);
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(config_var().write_int(L"app", L"kept", 1)) << "an unchanged value needs no writing";
    EXPECT_FALSE(config_section(L"app").write(L"mute", L"on"));
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(kit::read_file(settings_path()), stored);
    EXPECT_EQ(unsaved_settings_files(), std::vector{settings_path()});
}

TEST(config_var, threads_lose_none_of_each_others_writes) {
    const auto write_keys = [](const wchar_t* section) {
        for (int key = 1; key <= 30; ++key)
            config_var().write_int(section, std::to_wstring(key).c_str(), key);
    };
    auto other = std::async(std::launch::async, write_keys, L"a");
    write_keys(L"b");
    other.get();
    for (const wchar_t* section : {L"a", L"b"})
        for (int key = 1; key <= 30; ++key)
            EXPECT_EQ(config_var().read_int(section, std::to_wstring(key).c_str()), key);
}

TEST(config_section, defaults_stand_in_for_missing_and_empty_values_only) {
    kit::write_file(settings_path(), "[base_library_test.exe]\r\nzero=0\r\nempty=\r\nswitch=off\r\nmixed=12abc\r\n");
    const config_section own = own_config_section();
    EXPECT_EQ(own.read_int(L"zero", 5), 0);
    EXPECT_EQ(own.read_int(L"mixed", 5), 12);
    EXPECT_EQ(own.read_int(L"empty", 5), 5);
    EXPECT_EQ(own.read_float(L"missing", 1.5), 1.5);
    EXPECT_EQ(own.read(L"missing", L"기본"), L"기본");
    EXPECT_FALSE(own.read_bool(L"zero", true));
}

namespace {

struct ranged_values {
    int clamped = 0;
    int index = 0;
    std::array<int, 2> pair{};
    std::atomic<bool> shared = false;
};

using ranged_row = setting_row<ranged_values>;

constexpr ranged_row ranged_rows[] = {
    ranged_row::at<&ranged_values::clamped>(L"clamped", 50).clamped(10, 90),
    ranged_row::at<&ranged_values::index>(L"index", 2).index_into(4),
    ranged_row::at<&ranged_values::pair, 0>(L"first", 7),
    ranged_row::at<&ranged_values::pair, 1>(L"second", 8),
    ranged_row::at<&ranged_values::shared>(L"shared", true),
};

} // namespace

TEST(settings_table, brings_numbers_into_range_or_to_the_default_and_writes_one_row_alone) {
    const config_section own = own_config_section();
    const struct {
        const wchar_t* clamped;
        const wchar_t* index;
        int read_clamped, read_index;
    } cases[] = {{L"5", L"-1", 10, 2}, {L"95", L"4", 90, 2}, {L"10", L"0", 10, 0}, {L"90", L"3", 90, 3}};
    for (const auto& [clamped, index, read_clamped, read_index] : cases) {
        own.write(L"clamped", clamped);
        own.write(L"index", index);
        ranged_values values;
        load_settings(own, ranged_rows, values);
        EXPECT_EQ(values.clamped, read_clamped) << to_utf8(clamped);
        EXPECT_EQ(values.index, read_index) << to_utf8(index);
        EXPECT_EQ(values.pair, (std::array{7, 8}));
        EXPECT_TRUE(values.shared);
    }

    own.write(L"second", L"3");
    own.write(L"shared", L"0");
    ranged_values values;
    load_settings(own, ranged_rows, values);
    EXPECT_EQ(values.pair, (std::array{7, 3}));
    EXPECT_FALSE(values.shared);
    values.shared = true;
    values.pair = {1, 2};
    save_setting(own, ranged_rows[4], values);
    EXPECT_EQ(own.read(L"shared"), L"1");
    EXPECT_EQ(own.read(L"first"), L"");
    EXPECT_EQ(own.read(L"second"), L"3");
}

namespace {

struct slid_values {
    int ms = 200;
    double db = -40;
};

using slid_row = setting_row<slid_values>;

constexpr slid_row slid_rows[] = {
    slid_row::at<&slid_values::ms>(L"ms", settings_rows::as_before).on_slider(1, 2, 100, 500, L"%d"),
    slid_row::at<&slid_values::db>(L"db", -40.0).on_slider(1, 3, -100, -20, L"%d dB"),
};

} // namespace

// A hand-edited file may hold what no control could set: the slider's ends bound what is read.
TEST(settings_table, reads_a_value_beyond_its_slider_as_the_default) {
    const struct {
        const wchar_t* ms;
        const wchar_t* db;
        int read_ms;
        double read_db;
    } cases[] = {{L"-5", L"nan", 200, -40},  {L"100", L"-100", 100, -100},       {L"500", L"-20.5", 500, -20.5},
                 {L"501", L"-10", 200, -40}, {L"-2147483648", L"inf", 200, -40}, {L"99999", L"-1e300", 200, -40}};
    const config_section own = own_config_section();
    for (const auto& [ms, db, read_ms, read_db] : cases) {
        own.write(L"ms", ms);
        own.write(L"db", db);
        slid_values values;
        load_settings(own, slid_rows, values);
        EXPECT_EQ(values.ms, read_ms) << to_utf8(ms);
        EXPECT_EQ(values.db, read_db) << to_utf8(db);
    }
}

namespace {

struct named_mode {
    std::wstring name;
    int mode = 0;
};

using named_row = setting_row<named_mode>;

constexpr named_row named_rows[] = {
    named_row::at<&named_mode::name>(L"chosen"),
    named_row::at<&named_mode::mode>(L"", 1).keyed_by([](const named_mode& values) { return values.name; }),
};

} // namespace

namespace {

struct switches {
    bool on_by_default = true;
    bool off_by_default = false;
};

using switch_row = setting_row<switches>;

constexpr switch_row switch_rows[] = {
    switch_row::at<&switches::on_by_default>(L"switch", true).in_words(on_off),
    switch_row::at<&switches::off_by_default>(L"missing_switch", false).in_words(on_off),
};

} // namespace

TEST(settings_table, keeps_a_flag_in_words_and_a_missing_one_at_its_default) {
    kit::write_file(settings_path(), "[base_library_test.exe]\r\nswitch=off\r\n");
    const config_section own = own_config_section();
    switches values;
    load_settings(own, switch_rows, values);
    EXPECT_FALSE(values.on_by_default);
    EXPECT_FALSE(values.off_by_default);

    save_settings(own, switch_rows, switches{true, false});
    EXPECT_EQ(kit::read_file(settings_path()), "[base_library_test.exe]\r\nswitch=on\r\nmissing_switch=off\r\n");
    load_settings(own, switch_rows, values);
    EXPECT_TRUE(values.on_by_default);
}

TEST(settings_table, keeps_a_value_under_the_key_that_an_earlier_row_read) {
    const config_section own = own_config_section();
    own.write(L"chosen", L"FIR");
    own.write(L"FIR", L"3");
    own.write(L"Sinc", L"5");
    named_mode values;
    load_settings(own, named_rows, values);
    EXPECT_EQ(values.mode, 3);
    own.write(L"chosen", L"Linear");
    load_settings(own, named_rows, values);
    EXPECT_EQ(values.mode, 1);

    save_settings(own, named_rows, named_mode{L"Sinc", 7});
    EXPECT_EQ(own.read(L"chosen"), L"Sinc");
    EXPECT_EQ(own.read(L"Sinc"), L"7");
    EXPECT_EQ(own.read(L"FIR"), L"3");

    // With no name there is no key: the mode is neither read nor written.
    own.write(L"chosen", L"");
    named_mode unnamed{.mode = 9};
    load_settings(own, named_rows, unnamed);
    EXPECT_EQ(unnamed.mode, 9);
    const std::string before = kit::read_file(settings_path());
    save_settings(own, named_rows, named_mode{L"", 4});
    EXPECT_EQ(kit::read_file(settings_path()), before);
}

// The disk holds the settings file's flush: the thread that changes settings goes on and reads them back at once,
// while the file stays whole; once the disk lets go, the file holds the newest copy, the one between never written.
TEST(config_var, a_change_in_the_background_leaves_the_thread_free_while_the_disk_holds_the_file) {
    const std::string stored = "[other]\r\nkey=kept\r\n";
    kit::write_file(settings_path(), stored);
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                        reinterpret_cast<void*>(&kit::held_flush));
    write_settings_in_background();

    auto changes = std::async(std::launch::async, [] {
        config_var().write(L"app", L"text", L"하나");
        if (!kit::wait_until([] { return kit::flushes_held == 1; }))
            return std::wstring(L"the first copy never reached the disk");
        config_var().write(L"app", L"text", L"둘");
        {
            const config_write_burst burst;
            config_var().write_int(L"app", L"volume", 7);
        }
        return config_var().read(L"app", L"text").wstr() + L" " + config_var().read(L"app", L"volume").wstr();
    });
    const bool went_on = changes.wait_for(std::chrono::milliseconds(kit::patience_ms)) == std::future_status::ready;
    EXPECT_TRUE(went_on) << "the thread waited for the disk";
    EXPECT_EQ(kit::read_file(settings_path()), stored)
        << "the name may point to new bytes only once they are on the disk";
    kit::held_flushes_may_go = true;
    EXPECT_EQ(changes.get(), L"둘 7");
    EXPECT_EQ(config_var().read(L"other", L"key"), L"kept");

    ASSERT_TRUE(finish_settings_writes(std::chrono::milliseconds(kit::patience_ms)));
    EXPECT_EQ(judged_settings(), "other.key=kept\napp.text=둘\napp.volume=7");
    EXPECT_EQ(kit::flushes_held, 2);
    EXPECT_TRUE(unsaved_settings_files().empty());
}

// Once the copy is on the disk the file speaks again: another program's rewrite is read, and a copy that the file
// keeps out is named as a failed write is, with the file whole.
TEST(config_var, a_change_in_the_background_gives_way_to_another_programs_and_names_a_file_that_kept_it_out) {
    write_settings_in_background();
    kit::write_file(settings_path(), "[app]\r\nkept=1\r\n");
    EXPECT_TRUE(config_var().write(L"app", L"text", L"mine"));
    ASSERT_TRUE(finish_settings_writes(std::chrono::milliseconds(kit::patience_ms)));
    write_settings_in_background();
    EXPECT_EQ(judged_settings(), "app.kept=1\napp.text=mine");
    kit::write_file(settings_path(), "[app]\r\ntext=theirs, a longer one\r\n");
    {
        const config_read_burst burst;
        EXPECT_EQ(config_var().read(L"app", L"text"), L"theirs, a longer one");
    }

    const std::string stored = kit::read_file(settings_path());
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(config_var().write(L"app", L"text", L"refused"));
    ASSERT_TRUE(finish_settings_writes(std::chrono::milliseconds(kit::patience_ms)));
    ASSERT_TRUE(SetFileAttributesW(settings_path().c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(kit::read_file(settings_path()), stored);
    EXPECT_EQ(config_var().read(L"app", L"text"), L"theirs, a longer one");
    EXPECT_EQ(unsaved_settings_files(), std::vector{settings_path()});
}

// What a test reads of the settings file while this process's writer holds a copy of it is that copy, once on the disk:
// a test that read the file at once would see the change before last and blame the window that made it.
TEST(config_var, a_test_reads_the_settings_file_once_the_copy_on_its_way_is_on_the_disk) {
    kit::write_file(settings_path(), "[other]\r\nkey=kept\r\n");
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                        reinterpret_cast<void*>(&kit::held_flush));
    write_settings_in_background();
    config_var().write(L"app", L"text", L"새 값");
    ASSERT_TRUE(kit::wait_until([] { return kit::flushes_held == 1; }));

    auto read = std::async(std::launch::async, kit::settings_file);
    // Room for a read that does not wait to end while the disk still holds the copy.
    read.wait_for(std::chrono::milliseconds(300));
    kit::held_flushes_may_go = true;
    EXPECT_EQ(read.get(), "[other]\r\nkey=kept\r\n[app]\r\ntext=새 값\r\n");
}
