/*
 * Feeds the network parsers fixed input and compares the text that comes out. The demuxer and the
 * chunked decoder get their bytes in small pieces, since state must survive a cut at any place.
 * The address cases put host, port and path back together, or expect a refusal.
 */
#include "shared/network/chunked_decoder.h"
#include "shared/network/http_address.h"
#include "shared/network/icy_demuxer.h"
#include "tests/plugins/input/http/icy_block.h"

#include <gtest/gtest.h>

namespace {

struct transcript : icy_demuxer::receiver {
    void on_audio(std::string_view bytes) override { text += bytes; }
    void on_metadata(std::optional<std::string_view> title) override {
        text += "[" + std::string(title.value_or("none")) + "]";
    }
    std::string text;
};

TEST(icy_demuxer, separates_audio_and_titles_however_the_bytes_are_cut) {
    // One block follows every four audio bytes. A title ends at the quote and semicolon before the
    // next field, not at the first quote, and an unclosed one counts as none.
    const std::string stream = "aaaa" + icy_block("StreamTitle='Don't Stop';StreamUrl='x';") + "bbbb" + icy_block("") +
                               "cccc" + icy_block("streamtitle='Long'" + std::string(3000, ' ')) + "dddd" +
                               icy_block("StreamTitle='open") + "eeee" +
                               icy_block("StreamTitle='Guns';Roses - Live';StreamUrl='http://a/';") + "ffff" +
                               icy_block("StreamTitle='Ends with';';") + "gg";
    for (std::size_t piece : {1, 3, 5, 4096}) {
        icy_demuxer demuxer(4);
        transcript result;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            demuxer.feed(stream.substr(at, piece), result);
        EXPECT_EQ(result.text,
                  "aaaa[Don't Stop]bbbb[none]cccc[Long]dddd[none]eeee[Guns';Roses - Live]ffff[Ends with';]gg")
            << piece;
    }
}

TEST(chunked_decoder, yields_the_body_and_ends_at_the_last_chunk_or_at_nonsense) {
    // A proper last chunk, a negative size and a size too long for any integer must all end the
    // body; the chunk after them must not be read.
    for (std::string end : {std::string("0\r\n\r\n"), std::string("-5\r\n"), std::string(2000, '1')}) {
        chunked_decoder decoder;
        std::string body;
        for (char byte : "3;note\r\na\nb\r\nA\r\n0123456789\r\n" + end + "2\r\nno")
            body += decoder.decode({&byte, 1});
        EXPECT_EQ(body, "a\nb0123456789");
        EXPECT_TRUE(decoder.has_ended());
    }
}

TEST(http_address, escapes_the_path_once_and_refuses_what_cannot_be_asked_for) {
    // Port 80 is dropped, valid escapes stay as they are, and a stray percent sign becomes %25.
    // Line breaks are escaped in the path but refused in the host.
    const std::pair<const char*, const char*> cases[] = {
        {"http://radio", "radio/"},
        {"http://radio:8000/;stream.nsv", "radio:8000/%3bstream.nsv"},
        {"http://radio:80/a b%20c%2Fd%zz?x=1&y=\xB0\xA1\r\n", "radio/a%20b%20c%2Fd%25zz?x=1&y=%b0%a1%0d%0a"},
        {"HTTP://radio/", "refused"},
        {"http:///path", "refused"},
        {"http://radio:70000/", "refused"},
        {"http://radio\r\nCookie/", "refused"},
    };
    for (auto [url, expected] : cases) {
        auto address = http_address::parse(url);
        EXPECT_EQ(address ? address->host_and_port() + address->path : "refused", expected);
    }
}

} // namespace
