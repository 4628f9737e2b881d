/*
 * Checks parse_entry, which turns the text of a CDDB server's read reply into a cddb_disc_record.
 * One complete entry serves all tests: it is parsed as it stands for the values, and with one kind
 * of line replaced for the refusals.
 */
#include "plugins/input/cdda/cddb_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line of a complete entry, so that a test can leave one out or change it.
const std::vector<std::string> entry = {
    "210 rock 09001e03",
    "# xmcd",
    "#",
    "# Track frame offsets:",
    "#\t150",
    "#\t900",
    "#",
    "# Disc length: 32 seconds",
    "#",
    "# Revision: 7",
    "# Submitted via: tool 1.0 built by hand",
    "DISCID=09001e03",
    "DTITLE=Artist / Al",
    "DTITLE=bum",
    "DYEAR=1999",
    "DGENRE=Jazz \\\\nFusion",
    "TTITLE0=First",
    "TTITLE1=Sec",
    "TTITLE3=dropped again",
    "TTITLE1=ond",
    "EXTD=tab\\there\\nnext line",
    "EXTT0=",
    "EXTT1=Live",
    "PLAYORDER=2,1,",
    "PLAYORDER=2",
};

// Joins the lines with CR LF, so the parser has to strip both from each value.
std::string body_of(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines)
        body += line + "\r\n";
    return body;
}

// The entry with every line that begins with `start` replaced.
std::vector<std::string> with(std::vector<std::string> lines, const std::string& start, const std::string& by) {
    // Each matching line changes, not just the first: both DTITLE lines at once, for example.
    for (std::string& line : lines)
        if (line.starts_with(start))
            line = by;
    return lines;
}

} // namespace

TEST(cddb_entry, reads_every_field_of_an_xmcd_entry) {
    cddb_disc_record record;
    // A value from an earlier use must not survive or mix with the parsed one.
    record.genre = L"left from before";
    ASSERT_TRUE(parse_entry(body_of(entry), record));

    EXPECT_EQ(record.frame_offsets, (std::vector<int>{150, 900}));
    EXPECT_EQ(record.disc_length, 32);
    EXPECT_EQ(record.revision, 7);
    // The submitter's line splits at its first two spaces into name, version and the rest, "built
    // by hand".
    EXPECT_EQ(record.client_name, L"tool");
    EXPECT_EQ(record.client_version, L"1.0");
    EXPECT_EQ(record.client_comment, L"built by hand");
    EXPECT_EQ(record.artist, L"Artist");
    // Repeated keys are joined without a space before the split at " / ": "Artist / Al" and "bum"
    // give "Album".
    EXPECT_EQ(record.album, L"Album");
    EXPECT_EQ(record.year, 1999);
    // The line-feed escape is replaced before the doubled backslash.
    EXPECT_EQ(record.genre, L"Jazz \\\nFusion");
    // TTITLE3 is dropped, as the entry has two tracks and no TTITLE2; the TTITLE1 after it still
    // continues "Sec".
    EXPECT_EQ(record.track_titles, (std::vector<std::wstring>{L"First", L"Second"}));
    EXPECT_EQ(record.extended_data, L"tab\there\nnext line");
    EXPECT_EQ(record.extended_tracks, (std::vector<std::wstring>{L"", L"Live"}));
    // The two lines are joined first, "2,1," and "2", and only then read as numbers.
    EXPECT_EQ(record.play_order, (std::vector<int>{2, 1, 2}));
}

TEST(cddb_entry, takes_the_whole_disc_title_as_artist_and_album_without_a_separator) {
    cddb_disc_record record;
    // Both DTITLE lines become "Solo" and are joined, hence the doubled name.
    ASSERT_TRUE(parse_entry(body_of(with(entry, "DTITLE=", "DTITLE=Solo")), record));
    EXPECT_EQ(record.artist, L"SoloSolo");
    EXPECT_EQ(record.album, L"SoloSolo");
}

TEST(cddb_entry, refuses_an_entry_that_lacks_what_it_must_hold) {
    struct row {
        const char* entry;
        std::string start, by;
    };
    // Each row breaks one thing in an entry that is otherwise accepted, so the refusal can be
    // traced to it. In the last one EXTT0 appears twice and EXTT1 is missing, which leaves one
    // extended text for two titles.
    const row rows[] = {
        {"not a listing", "210 ", "401 rock 09001e03 No such CD entry in database."},
        {"no signature", "# xmcd", "# cddb"},
        {"no offsets", "# Track frame offsets:", "# Track offsets"},
        {"no disc length", "# Disc length:", "# Length: 32 seconds"},
        {"a submitter without a version", "# Submitted via:", "# Submitted via: tool"},
        {"no submitter", "# Submitted via:", "# Submitted: tool 1.0"},
        {"a disc id too short", "DISCID=", "DISCID=09001e0"},
        {"no disc title", "DTITLE=", "TITLE=Artist / Album"},
        {"more titles than extended tracks", "EXTT1=Live", "EXTT0=Live"},
    };
    for (const row& damaged : rows) {
        SCOPED_TRACE(damaged.entry);
        cddb_disc_record record;
        EXPECT_FALSE(parse_entry(body_of(with(entry, damaged.start, damaged.by)), record));
    }
}
