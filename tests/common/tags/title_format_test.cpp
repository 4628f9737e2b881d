/*
 * Runs title formats over a track record and compares the resulting text. Most tests are tables of
 * format and result handed to expect(), which goes through formatted() and so converts from UTF-8
 * and back; the record is song() unless a test gives its own. The expected strings also fix what
 * happens on bad input, since errors appear in the text itself. The remaining tests deal with real
 * files, the clock, a tag as the source of fields, and concurrent calls.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/list_info.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"

#include <gmock/gmock.h>

#include <future>
#include <map>
#include <set>

namespace {

using examples = std::initializer_list<std::pair<std::string, std::string>>;

// With an artist, the artist and " - " come first, otherwise nothing. A missing title is replaced
// by the file name without its extension.
const std::string default_format = R"~($if2(%artist%,join(%artist%," - "))$if(%title%,%title%,fname(%file%)))~";
const std::string internal_error = "문법 에러 또는 치명적인 내부 오류";

// The values are chosen to show rules: 59.99 is displayed as 59, the file name has two dots, and
// the track number is left at 0.
list_info song() {
    return {.length = 59.99,
            .channels = 2,
            .samplerate = 44100,
            .bitrate = 128,
            .path = L"C:\\Music\\Album\\a.b.mp3",
            .artist = L"가수",
            .title = L"Song",
            .album = L"Harbor",
            .date = L"2007",
            .genre = L"Jazz"};
}

std::string formatted(const std::string& format, const list_info& track = song()) {
    return to_utf8(core::title_format(from_utf8(format).c_str(), &track));
}

// The format is added to a failure message, as the rows of a table share one source line.
void expect(examples table, const list_info& track = song()) {
    for (const auto& [format, result] : table)
        EXPECT_EQ(formatted(format, track), result) << format;
}

// A count of zero gives an empty string; negative counts are not allowed for.
std::string repeated(const std::string& text, int count) {
    std::string result;
    while (count--)
        result += text;
    return result;
}

TEST(title_format, fields_and_literal_text) {
    // Unknown fields and functions stay as written. A line feed is dropped, along with a carriage
    // return right before it, while a lone carriage return stays. Empty arguments count as empty
    // text, and $Put stores its value without printing it.
    expect({
        {"%ARTIST%|%title%|%album%|%genre%|%date%|%track%", "가수|Song|Harbor|Jazz|2007|0"},
        {"%length% %channel% %samplerate% %bitrate% %other%", "59 2 44100 128 %other%"},
        {default_format, "가수 - Song"},
        {"%artist%\r\n%title%\n\r\t$T(1)\t", "가수Song\r\t1\t"},
        {"price: $5 $Foo(x) $$Upper(x) $", "price: $5 $Foo(x) $$Upper(x) $"},
        {R"~("%title%" \)~", R"~("$t(%title%)" \)~"},
        {R"~($upper("abc")(x))~", "ABC(x)"},
        {R"~($Join2( "a \"b\\" , "(" ))~", R"~(a "b\()~"},
        {R"~($Join2(,1)$Join3(2,,3)$Join2(4,)$Join()$T(NOCHAR)$T(-3.5))~", "1234-3.5"},
        {R"~($Put("v",1)$T(v)$Get(V)$Get("v")$Q("q")$Import("C:\\a"))~", "11vq"},
        {"", ""},
    });
    // With neither artist nor title no stray separator may remain, and only the last extension is
    // cut from a.b.mp3.
    expect({{default_format, "a.b"}}, {.path = song().path});
    EXPECT_EQ(core::title_format(nullptr, nullptr), L"");
}

TEST(title_format, what_the_format_says_is_evaluated_twice) {
    // The output of the first pass is itself run as a format. In the first row $Upper therefore
    // capitalises the placeholder, not the title, and the second pass turns it into Song. The
    // second row prints $Add(v,1) first and needs v to survive into the second pass to reach 8.
    expect({
        {R"~($Upper("%title%"))~", "Song"},
        {R"~($Put("v",7)$T("$Add(v,1)"))~", "8"},
        {R"~($Join("$Upper(\"",%title%,"\")"))~", "SONG"},
    });
}

TEST(title_format, a_field_is_never_run_as_script) {
    // Each title would mean something in a format: a call, a field, a quote, an escape, a function
    // name or a constant. With the title Upper, the row that prints "$", the title and "(1)"
    // spells $Upper(1) after the first pass, and the second pass must still leave it as text.
    for (const std::string title :
         {"$Upper(x) 100%", "%album%", "12\" mix", "Ke$", "a\\q, b)", "Upper", "noChar", "$Fill(1,999999999)"}) {
        list_info track = song();
        track.title = from_utf8(title);
        expect({{"%title% %album%", title + " Harbor"},
                {default_format + "%album%", "가수 - " + title + "Harbor"},
                {R"~($Put("v",Trim(Left(%title%,99)))$Repl("#","#",v)%album%)~", title + "Harbor"},
                {R"~($Join("$T(\"",%title%,"\")")$Join("$T(",%title%,")"))~", title + title},
                {R"~($T("$")$T(%title%)(1))~", "$" + title + "(1)"},
                {"$Size(%title%)", "<!-- Can't open file: " + title + " -->"}},
               track);
    }
    // Functions still see the characters for what they are.
    expect({{R"~($Find(%title%,"$")$Eql(%title%,"a$B")$Repl(%title%,"$","s")$Less(%title%,"b"))~", "11Asb1"}},
           {.title = L"A$b"});
}

TEST(title_format, errors_end_the_pass_and_show_in_the_result) {
    // Text before the error is kept and text after it is dropped, so "x $Upper(foo) y" loses its "
    // y". The last row starts one past the end: $Mid takes a count and then a start from zero, and
    // start 7 lies outside six characters, whereas 6 would give empty text.
    expect({
        {"x $Upper(foo) y", "x [알수 없는 변수 또는 연산자가 발견되었습니다: foo]"},
        {"$Upper(x-1)", "[알수 없는 변수 또는 연산자가 발견되었습니다: x-1]"},
        {"$Upper(T($T(1)))", "[알수 없는 변수 또는 연산자가 발견되었습니다: $]"},
        {"a$Upper(x", "a[잘못된 표현입니다: $(]"},
        {"$Upper(5(x))", "[문법 에러가 발생하였습니다: 5 is not a valid operator]"},
        {"$Upper(lower)", "[문법 에러가 발생하였습니다: Operator Lower missing parameter list]"},
        {R"~($Upper("a\q"))~", R"~([문법 에러가 발생하였습니다: Illegal escape sequence: \q])~"},
        {"$Join2(1)", "[파라미터 갯수가 잘못되었습니다: Operator Join2 expects 2 parameters]"},
        {"$Join2(Join(1,2),3)", "[파라미터 갯수가 잘못되었습니다: Operator Join2 expects 2 parameters]"},
        {"$Upper(1,2)", "[파라미터 갯수가 잘못되었습니다]"},
        {"$Upper(\"x\"\n )", "[파라미터 갯수가 잘못되었습니다]"},
        {R"~(a$Mid("abcdef",2,7)b)~", "a" + internal_error},
    });
}

TEST(title_format, deep_nesting_and_huge_counts_end_in_an_error) {
    // A hundred levels are ordinary use. A hundred thousand must end in the recursion message
    // instead of exhausting the stack.
    EXPECT_EQ(formatted("$" + repeated("T(", 100) + "1" + repeated(")", 100)), "1");
    EXPECT_EQ(formatted("$" + repeated("T(", 100000) + "1" + repeated(")", 100000)),
              "[순환 반복 에러가 발생되었습니다]");
    // Short formats that ask for enormous results. Two nested fills of 9999 make 99,980,001
    // characters, and 64 rounds of joining v to itself would need 2^64. Limiting the count of a
    // single call would not catch these.
    for (const std::string& format :
         {std::string("$Fill(12,99999999999)"), std::string("$Num(1,2000000000)"),
          std::string("$Fill(Fill(1,9999),9999)"), std::string("$Repl(Fill(1,9999),1,Fill(1,9999))"),
          std::string(R"~($Fill("%file%",40000))~"), R"~($Put("v",1))~" + repeated(R"~($Put("v",Join(v,v)))~", 64)})
        EXPECT_EQ(formatted(format), internal_error) << format;
    // Size matters, not the count: empty text repeated two billion times is still empty, and
    // 200000 characters are within the limit.
    expect({{"$Fill(noChar,2000000000)", ""}, {"$Find(Fill(1,200000),Join(Fill(1,100000),2))", "-1"}});
}

TEST(title_format, text_functions) {
    // Case conversion here changes only the letters a to z, so ß and é stay. $Left and $Num treat
    // a number that is not one as 0. $Repl ignores case and goes through the text once: "aaa"
    // without "aa" leaves "a". Among equal lengths the last argument wins, so $Longest2(12,34) is
    // 34 and $Shortest4(1,2,3,44) is 3. $Num pads but never shortens: 500 at width 1 stays 500.
    expect({
        {R"~($Upper("straße é")|$Lower("ÉA"))~", "STRAßE é|Éa"},
        {R"~($Left("abcdef",2)|$Left("abc",-3)|$Left("abc",10)|$Left("abc","x"))~", "ab||abc|"},
        {R"~($Right("abcdef",2)|$Right("abc",9))~", "ef|abc"},
        {R"~($Mid("abcdef",2,1)|$Mid("abcdef",10,4)|$Mid("abcdef",2,6))~", "bc|ef|"},
        {R"~($Repl("Aaa","a","b")|$Repl("aaa","aa","")|$Repl("a","","b"))~", "bbb|a|a"},
        {R"~($Find("Hello","LL") $Find("abc","") $Find("abc","d") $Len("한글날"))~", "2 0 -1 3"},
        {"[$Trim(\"\t a  \")]$Join4(1,2,3,4)", "[a]1234"},
        {R"~($Abbr("Grand Silver Tale VII") $Abbr("RPG Night 2003") $Abbr("rpg night"))~", "GSTVII RPGN2003 rpgn"},
        {R"~($Abbr("The Best of 1990s") $Abbr("Hello [Live] World") $Abbr("Rock 'n' Roll"))~", "TBo1 H[Live]W R'R"},
        {R"~($Abbr("봄날의 노래")$Abbr(""))~", "봄노"},
        {R"~($Caps("hello wORLD") $Caps("rock-n-roll") $Caps("o'neil"))~", "Hello World Rock-N-Roll O'neil"},
        {"$Longest2(12,34) $Longest(1,222,33) $Longest3(1,2,3) $Longest4(11,2,3,4)$Longest()", "34 222 3 11"},
        {"$Shortest(1111,,2) $Shortest3(22,1,333) $Shortest4(1,2,3,44) [$Shortest2(,1)]", "1111 1 3 []"},
        {"$Fill(12,3)$Fill(12,0)", "121212"},
        {R"~($Num(5,2) $Num(-3,2) $Num("abc",3) $Num(42,) $Num(500,1))~", "05 00 000 42 500"},
    });
}

TEST(title_format, number_functions) {
    expect({
        {R"~($Add(1.5,1.5) $Add2(0.5,0.4) $Add3(2,"12abc","1e3") $Add4(1,2,3,4) $Add() $Sub(3,5))~",
         "3 0 1014 10 0 -2"},
        {R"~($Add("Nancy","inf","0x10"," +1"))~", "1"},
        {"$Mul(2,3,4) $Mul2(3,4) $Mul3(1,2,-3) $Mul4(2,2,2,2)", "24 12 -6 16"},
        {"$Div(7,2) $Div(-7,2) $Div(1,0) $Mod(7,3) $Mod(-7,3) $Mod(7,0.5)", "3 -3 ??\? 1 -1 ??\?"},
        {R"~($Mod(-2147483648,-1) $Mul(65536,65536) $Mul("1e300","1e300"))~", "0 4294967296 ??\?"},
        {"$Max(3,9,4) $Max3(-5,0,-3) $Max2(-5,-3) $Max4(2,0,7,1) $Max()", "9 0 -3 7 ??\?"},
        {"$Min(3,9,4) $Min2(5,0) $Min3(0,5,1) $Min4(2,0,-7,1) $Min()", "3 0 0 -7 ??\?"},
        {R"~($If(0,1,2)$If(,1,2)$If("a",1,2)$If(0.0,1,2)$If(" 0",1,2)$If(-,1,2)$If("1e0",1,2)$If2(0,1)$If2(1,3))~",
         "22121213"},
        {"$Or()$Or2(0,1)$Or3(0,0,0)$Or4(0,0,0,2) $And()$And2(1,0)$And3(1,1,1)$And4(0,1,1,1) $Not(0)$Not(2)",
         "0101 1010 10"},
        {R"~($Eql("abc","ABC")$Eql(1.0,1)$Eql(,0)$Eql("a","b")$NEql(1.0,1)$NEql("a","b"))~", "111001"},
        {R"~($Less(9,10)$Less("9a",10)$Less("B","a")$Less(,-5) $Grtr(2,1)$Grtr(1,1) $LEql(1,1)$LEql(2,1) $GEql(1,1)$GEql(1,2))~",
         "1010 10 10 10"},
    });
    // The bounds are given in reverse and both belong to the range. In 200 fair draws the chance
    // of missing one of three values is negligible.
    std::set<std::string> draws;
    for (int i = 0; i < 200; ++i)
        draws.insert(formatted("$Rand(3,1)"));
    EXPECT_THAT(draws, testing::ElementsAre("1", "2", "3"));
    EXPECT_THAT(formatted("$Rand(-2147483648,2147483647)"), testing::StartsWith("-2147"));
}

TEST(title_format, paths) {
    const std::string parts = "%file%;$FName(%file%);$FExt(%file%);$Dir(%file%)";
    // The last two paths name an entry and its container, separated by a bar. The container's name
    // without its extension acts as a folder: song.mp3 in C:\a.zip shows as C:\a\dir\song.mp3. A
    // cdda path with only two parts makes the whole result empty, semicolons included, whereas an
    // empty path leaves them.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {LR"(C:\Music\Album\a.b.mp3)", R"(C:\Music\Album\a.b.mp3;a.b;mp3;Album)"},
        {LR"(C:\a.b\song)", R"(C:\a.b\song;a;b\song;a.b)"},
        {L"song", "song;song;;"},
        {L"", ";;;"},
        {L"cdda://03|7A0B1C2D|E.cda", R"(E:\Track03.cda;Track03;cda;)"},
        {L"cdda://01|D.cda", ""},
        {LR"(dir\song.mp3|C:\a.zip)", R"(C:\a\dir\song.mp3;song;mp3;dir)"},
        {LR"(03|b.flac|C:\x\album.cue)", R"(C:\x\album\03|b.flac;03|b;flac;album)"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(formatted(parts, {.path = path}), expected);
}

TEST(title_format, files_and_the_clock) {
    // The title holds the path of the folder, which lets $FExist be tried on a directory; it
    // counts as existing. 3000 bytes are 2.93 KiB, shown as 2.9.
    const list_info track{.path = kit::temp_file(L"음악\\노래.mp3", std::string(3000, 'x')),
                          .title = kit::temp_path(L"음악")};
    // Sets a known modification time, with one-digit day and hour to show the leading zeros.
    kit::output_of({"touch", "-d", "2007-03-05 09:07:03", track.path});
    expect({{"$Size(%file%) $SizeK(%file%) $Date(%file%) $Time(%file%)", "3000 2.9 Mar 05 2007 09:07:03"},
            {R"~($FExist(%file%)$FExist(%title%)$FExist("none")$Date("none"))~", "110<!-- Can't open file: none -->"}},
           track);

    // Python reads the text back as local time. The margin of 120 seconds covers the time that
    // passes until its own clock is read.
    const std::string now = formatted("$SysDate() $SysTime()");
    EXPECT_EQ(kit::python("import time\nprint(abs(time.mktime(time.strptime(sys.argv[1], '%b %d %Y %H:%M:%S')) - "
                          "time.time()) < 120)",
                          {now}),
              "True");
}

TEST(title_format, the_in_place_form_refreshes_the_record_from_a_tag) {
    struct fixed_tag : static_component<tag> {
        bool open(stream*, const list_info*) override { return true; }
        const wchar_t* get_path() override { return L""; }
        // operator[] creates an empty entry for an unknown name, so the caller gets empty text and
        // not null. The pointer stays valid because later insertions do not move a map's entries.
        const wchar_t* get_field(const wchar_t* name) override { return fields[name].c_str(); }
        void set_field(const wchar_t*, const wchar_t*) override {}
        bool update() override { return false; }
        void remove() override {}
        const format_info* get_format() override { return nullptr; }
        const info_list* get_info() override { return nullptr; }
        bool accepts_file(stream*, const wchar_t*) override { return true; }

        std::map<std::wstring, std::wstring> fields{{L"TITLE", L"새 제목"}, {L"TRACK", L"07/10"}, {L"YEAR", L"1999"}};
    } source;

    list_info track = song();
    // A format that uses no field must leave the record as it was, even with a tag at hand.
    core::title_format(L"", &track, &source);
    EXPECT_EQ(track, song());
    // Artist, album and genre are absent from the tag, and the old values from song() must not
    // show through. "07/10" is reduced to the number 7, in the text and in the record.
    core::title_format(L"%track% %title% %date%%artist%%album%%genre%", &track, &source);
    EXPECT_EQ(track.display, L"7 새 제목 1999");
    EXPECT_EQ(track.track, 7);
}

TEST(title_format, first_calls_may_race) {
    std::vector<std::future<std::string>> results;
    std::promise<void> start;
    const auto started = start.get_future().share();
    // The threads wait on one shared future, so that their calls overlap. Without
    // std::launch::async they might be deferred and run one after another inside get().
    for (int i = 0; i < 8; ++i)
        results.push_back(std::async(std::launch::async, [started] {
            started.wait();
            return formatted(default_format);
        }));
    start.set_value();
    for (auto& result : results)
        EXPECT_EQ(result.get(), "가수 - Song");
}

} // namespace
