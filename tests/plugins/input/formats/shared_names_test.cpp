// Names and content types that more than one input reads: each input that can play the content is given a chance.
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// `content` is the codec name that ffprobe has to report for the encoded file. Empty `options`
// leave the choice of codec to the encoder's default for the extension.
struct named_content {
    const wchar_t* extension;
    const char* content;
    kit::command options;
    // The file type of the open dialog under which it stands.
    const wchar_t* file_type;
};

// The printed text becomes the test's name, as in "ogg_vorbis", so it has to be unique in the
// table and hold only letters, digits and underscores.
void PrintTo(const named_content& file, std::ostream* out) {
    *out << to_utf8(file.extension) << '_' << file.content;
}

const named_content named_contents[] = {
    {L"ogg", "vorbis", {"-c:a", "libvorbis"}, L"Ogg Vorbis"},
    {L"ogg", "flac", {"-c:a", "flac"}, L"Ogg Vorbis"},
    {L"oga", "vorbis", {"-c:a", "libvorbis"}, L"Ogg Vorbis"},
    {L"oga", "flac", {"-c:a", "flac"}, L"FLAC"},
    {L"m4a", "aac", {}, L"AAC/MP4 File"},
    {L"mp4", "aac", {}, L"AAC/MP4 File"},
    {L"wav", "pcm_s16le", {}, L"Wave File"},
    {L"wav", "ac3", {"-c:a", "ac3"}, L"Wave File"},
    {L"wma", "wmav2", {}, L"Windows Media Audio"},
    {L"asf", "wmav2", {"-c:a", "wmav2"}, L"Windows Media Audio"},
};

// The patterns that the open dialog shows under a description.
std::wstring masks_of(const std::wstring& description) {
    // The mask alternates descriptions and patterns between bars, as in "A|*.a|B|*.b": index 0 is
    // compared and index 1 returned, then 2 and 3. The parts are views into `mask`, so the result
    // is copied before it goes.
    const std::wstring mask = core::build_openfile_mask(false);
    const std::vector<std::wstring_view> parts = split(std::wstring_view(mask), L'|');
    for (std::size_t at = 0; at + 1 < parts.size(); at += 2)
        if (parts[at] == description)
            return std::wstring(parts[at + 1]);
    // Holds no pattern, so the caller's check fails and prints this text as the reason.
    return L"no such file type";
}

class each_named_content : public testing::TestWithParam<named_content> {
protected:
    kit::loaded_libraries libraries;
};

TEST_P(each_named_content, is_listed_played_and_offered) {
    const named_content& named = GetParam();
    const std::wstring file = kit::fixtures::encoded(named.extension, kit::fixtures::default_sound(),
                                                     kit::command{"-metadata", "title=제목"} + named.options);
    // Makes sure that the file holds the codec the row is about, or the checks below would prove
    // nothing about it.
    ASSERT_EQ(kit::ffmpeg::probe(file, "stream=codec_name"), named.content);

    const std::vector<list_info> rows = tracks_of(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, L"제목");
    EXPECT_NEAR(rows[0].length, 1, 0.1);
    track_reader track(file);
    ASSERT_TRUE(track.decoder);
    EXPECT_GT(kit::aligned_snr(kit::ffmpeg::decode(file).between(0.1, 0.9), track.read().between(0.1, 0.9)), 60);
    const std::wstring masks = masks_of(named.file_type);
    // Splitting at the semicolons makes a whole pattern match necessary, where a plain search
    // would also accept a longer extension that begins alike.
    EXPECT_TRUE(std::ranges::count(split(std::wstring_view(masks), L';'), L"*." + std::wstring(named.extension)) > 0)
        << to_utf8(masks);
}

INSTANTIATE_TEST_SUITE_P(, each_named_content, testing::ValuesIn(named_contents), testing::PrintToStringParamName());

TEST(chained_ogg_files, give_a_row_for_each_link_under_each_name) {
    kit::loaded_libraries libraries;
    // Whole Ogg files one after another are a valid chained stream. The links differ in title and
    // length, so that a mix-up between them shows.
    const std::string chain = kit::read_file(kit::fixtures::ogg({{"TITLE", "하나"}})) +
                              kit::read_file(kit::fixtures::ogg({{"TITLE", "둘"}}, kit::tone(300, 2)));
    for (const wchar_t* extension : {L"ogg", L"oga"}) {
        SCOPED_TRACE(to_utf8(extension));
        const std::vector<list_info> rows = tracks_of(kit::temp_file(L"chain." + std::wstring(extension), chain));
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t index : {0, 1}) {
            EXPECT_EQ(rows[index].title, index == 0 ? L"하나" : L"둘");
            // Expects 1 second from the first row and 2 from the second, so a row that played the
            // whole chain, 3 seconds, would fail.
            EXPECT_NEAR(track_reader(rows[index]).read().seconds(), index + 1.0, 0.01);
        }
    }
}

// A station's address names no file, so its content type alone leads to the input.
TEST(ogg_stations, play_under_each_content_type_of_ogg) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    for (const char* codec : {"libvorbis", "flac"}) {
        const std::string body = kit::read_file(kit::fixtures::encoded(L"ogg", kit::tone(440, 3), {"-c:a", codec}));
        for (const char* content_type : {"application/ogg", "audio/ogg"}) {
            SCOPED_TRACE(std::string(codec) + " as " + content_type);
            // The handler holds `body` and `content_type` by reference; both are declared outside
            // the server's scope and so outlive it.
            kit::server station([&](kit::connection& client) {
                client.read_request();
                client.send(kit::http_response(body, {"Content-Type: " + std::string(content_type)}));
            });
            track_reader track(station.url(L"/live"));
            ASSERT_TRUE(track.decoder);
            EXPECT_NEAR(kit::amplitude_at(track.read(2).between(0.5, 2), 440), 0.5, 0.03);
        }
    }
}

} // namespace
