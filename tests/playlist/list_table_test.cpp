// Every list format that the player reads, in every encoding and with every kind of line end that other programs
// write, with the entry shapes and the lexical variants (letter case, blanks, quotation marks, sections, marks) that
// they are known to write, each judged by Python.
#include "tests/playlist/support.h"

#include "common/core/paths.h"
#include "contracts/playlist_reader.h"
#include "shared/cue_sheet/cue_sheet.h"
#include "tests/kit/judges.h"
#include "tests/kit/tools.h"

#include <cmath>
#include <map>

namespace {

// Writes each cell of the table as a file in the folder, and into "judged.txt" for each what a reader of the format's
// public description finds in it: "cell NAME", then "entry PATH TITLE" for each entry that names a track, then "named
// N" for all entries, those that name nothing included. Cue sheets give "NUMBER|FILE|TITLE|START IN FRAMES" as the
// path.
constexpr const char* table_script = R"py(
import configparser, os, re, urllib.parse, xml.etree.ElementTree as ET
folder, a, b, c, singer, album, first, second = sys.argv[1:]
judgement = open(os.path.join(folder, 'judged.txt'), 'w', encoding='utf-8')
def entry(path, quote='"'):
    return f'<entry><ref href={quote}{path}{quote}/></entry>'
def media(path):
    return f'<media src="{path}"/>'
# A file that is there in every Windows.
there = 'C:\\windows\\system32\\kernel32.dll'
asx, wpl = ['<asx version="3.0">', '</asx>'], ['<?wpl version="1.0"?>', '<smil><body><seq>', '</seq></body></smil>']
lists = {'m3u': ['#EXTM3U', '#EXTINF:1,abc', a, '', b, '  ', '#' + c, c]}
shapes = {
    ('m3u', 'lines'): lists['m3u'],
    ('m3u8', 'lines'): lists['m3u'],
    ('pls', 'numbers with gaps'): ['[playlist]', 'File1=' + a, 'Title1=abc', 'Length1=-1', 'File3=' + b,
                                   'File7=' + c, 'Title7=둘째', 'NumberOfEntries=3', 'Version=2'],
    ('pls', 'no count'): ['[playlist]', 'File1=' + a, 'File2=' + b, 'File3=' + c],
    ('pls', 'count -1'): ['[playlist]', 'NumberOfEntries=-1', 'File1=' + a, 'File2=' + b],
    ('pls', 'count abc'): ['[playlist]', 'NumberOfEntries=abc', 'File1=' + a, 'File2=' + c],
    ('asx', 'entries'): [asx[0], entry(a), entry(b), entry(c), asx[1]],
    ('asx', 'declared'): ['<?xml version="1.0" encoding="{declared}"?>', asx[0], entry(b), entry(c), asx[1]],
    ('asx', 'href on the next line'): [asx[0], '<entry><ref', f'href="{a}" /></entry>', entry(b), asx[1]],
    ('asx', 'ref without href'): [asx[0], '<entry><ref/></entry>', entry(b), entry(c), asx[1]],
    ('asx', 'single quotes'): [asx[0], entry(b, "'"), asx[1]],
    ('asx', 'two on a line'): [asx[0], entry(a) + entry(b), asx[1]],
    ('asx', 'commented'): [asx[0], '<!-- <entry><ref href="y.wav"/></entry> -->', entry(b), asx[1]],
    ('wpl', 'media'): [wpl[0], wpl[1], media(a), media(b), media(c), wpl[2]],
    ('wpl', 'tid first'): [wpl[0], wpl[1], f'<media tid="{{1}}" src="{b}"/>', wpl[2]],
    ('wpl', 'two on a line'): [wpl[0], wpl[1], media(a) + media(c), wpl[2]],
    ('wpl', 'commented'): [wpl[0], wpl[1], '<!-- ' + media('y.wav') + ' -->', media(b), wpl[2]],
    ('wpl', 'media without src'): [wpl[0], wpl[1], '<media tid="{1}"/>', media(c), wpl[2]],
    ('m3u', 'mark in the middle'): ['#EXTM3U', a, '\ufeff#EXTINF:1,abc', '\ufeff' + b, c],
    ('m3u8', 'file addresses'): ['file:///C:/music/abc.mp3', 'file://localhost/C:/%EC%9D%8C%EC%95%85/%EC%B2%AB%20%EA%B3%A1.mp3',
                                 'FILE:///' + c.replace('\\', '/')],
    ('pls', 'no header'): ['File1=' + a, 'Title1=abc', 'File2=' + b],
    ('pls', 'twice'): ['[playlist]', 'File1=' + a, 'NumberOfEntries=1', '[playlist]', 'File1=' + b, 'File2=' + c],
    ('pls', 'File01 beside File1'): ['[playlist]', 'File1=' + a, 'File01=' + b, 'Title01=둘', 'File2=' + c],
    ('pls', 'capitals and blanks'): ['[PLAYLIST]', 'FILE1 = ' + a, 'TITLE1 =\tabc', 'file2=' + b],
    ('pls', 'file address'): ['[playlist]', 'File1=file:///C:/music/abc.mp3', 'File2=' + b],
    ('asx', 'second ref'): [asx[0], '<entry><ref href="C:\\없는 곳\\a.mp3"/><ref href="' + there + '"/></entry>',
                            entry(b), asx[1]],
    ('cue', 'lower case and tabs'): ['performer\t"가수"', 'file\t"abc.wav"\twave', '\ttrack 01 audio',
                                     f'\t\ttitle "{first}"', '\t\tindex 01 00:00:00', 'Track\t02  Audio',
                                     '  Title "He said "hi" 끝"', '  INDEX\t01\t01:02:05'],
    ('cue', 'unquoted file'): [f'FILE {first}.wav WAVE', 'TRACK 01 AUDIO', 'INDEX 01 00:00:00', 'TRACK 02 AUDIO',
                               'INDEX 00 01:00:00', 'TRACK 03 AUDIO', 'INDEX 00 02:00:00', 'INDEX 01 02:02:00'],
    ('cue', 'album'): ['REM GENRE Pop', f'PERFORMER "{singer}"', f'TITLE "{album}"', 'FILE "abc.wav" WAVE',
                       '  TRACK 01 AUDIO', f'    TITLE "{first}"', '    INDEX 01 00:00:00', '  TRACK 02 AUDIO',
                       f'    TITLE "{second}"', '    INDEX 00 01:00:00', '    INDEX 01 01:02:05',
                       f'FILE "{first}.wav" WAVE', '  TRACK 03 AUDIO', '    INDEX 01 00:00:00'],
}
encodings = {'utf-8': ('utf-8', False), 'utf-8 marked': ('utf-8', True), 'code page': ('cp949', False),
             'utf-16le': ('utf-16-le', False), 'utf-16be': ('utf-16-be', False),
             'utf-16le marked': ('utf-16-le', True), 'utf-16be marked': ('utf-16-be', True),
             'utf-32le marked': ('utf-32-le', True), 'utf-32be marked': ('utf-32-be', True),
             'utf-32le': ('utf-32-le', False), 'utf-32be': ('utf-32-be', False)}
declared = {'utf-8': 'UTF-8', 'cp949': 'EUC-KR', 'utf-16-le': 'UTF-16', 'utf-16-be': 'UTF-16', 'utf-32-le': 'UTF-32',
            'utf-32-be': 'UTF-32'}
line_ends = {'crlf': ['\r\n'], 'lf': ['\n'], 'cr': ['\r'], 'mixed': ['\r\n', '\n', '\r']}

# RFC 8089: no host or "localhost" is this machine, and the path is percent-encoded UTF-8.
def local(path):
    address = urllib.parse.urlsplit(path)
    if address.scheme.lower() != 'file' or address.netloc.lower() not in ('', 'localhost'):
        return path
    return urllib.parse.unquote(address.path).lstrip('/').replace('/', '\\')

def judged(extension, text):
    # U+FEFF past the start of a text is no character of it (Unicode 15, 23.8).
    lines = text.replace('\ufeff', '').splitlines()
    if extension in ('m3u', 'm3u8'):
        paths = [local(line.strip()) for line in lines if line.strip() and not line.strip().startswith('#')]
        return [(path, '') for path in paths], len(paths)
    if extension == 'pls':
        # Keys before any section are the playlist's, and each [playlist] section of a joined list counts.
        found = []
        for part in re.split(r'(?im)^\s*\[playlist\]\s*$', '\n'.join(lines)):
            if not part.strip():
                continue
            parser = configparser.ConfigParser(interpolation=None, strict=False)
            parser.read_string('[playlist]\n' + part)
            section = parser['playlist']
            keys = sorted((key for key in section if re.fullmatch(r'file\d+', key)), key=lambda key: int(key[4:]))
            found += [(local(section[key]), section.get('title' + key[4:], '')) for key in keys]
        return found, len(found)
    if extension == 'cue':
        # Keywords in any case, any run of blanks; a quoted value runs to the last mark of its line, and an unquoted
        # FILE name to its type. A track without INDEX 01 starts at its INDEX 00.
        tracks, file, track = [], None, None
        def value(text):
            return text[1:text.rindex('"')] if text.startswith('"') else text.split()[0]
        for line in map(str.strip, lines):
            words = line.split(None, 1)
            keyword, rest = (words + [''])[:2] if words else ('', '')
            keyword, rest = keyword.upper(), rest.strip()
            if keyword == 'FILE':
                file = value(rest) if rest.startswith('"') else rest.rsplit(None, 1)[0]
            elif keyword == 'TRACK' and rest.split()[1].upper() == 'AUDIO':
                track = {'number': int(rest.split()[0]), 'file': file, 'title': '', 'index': {}}
                tracks.append(track)
            elif keyword == 'TITLE' and track:
                track['title'] = value(rest)
            elif keyword == 'INDEX' and track:
                number, time = rest.split()
                m, s, f = map(int, time.split(':'))
                track['index'][int(number)] = (m * 60 + s) * 75 + f
        found = [(f"{t['number']}|{t['file']}|{t['title']}|{t['index'].get(1, t['index'].get(0))}", '')
                 for t in tracks if t['index']]
        return found, len(found)
    root = ET.fromstring(re.sub(r'^<\?xml[^>]*\?>', '', text))
    found, named = [], 0
    def attribute(element, name):
        return {key.lower(): value for key, value in element.attrib.items()}.get(name, '').strip()
    for element in root.iter():
        tag = element.tag.lower()
        if extension == 'wpl' and tag == 'media':
            named += 1
            found += [(attribute(element, 'src'), '')]
        if extension == 'asx' and tag == 'entry':
            # The refs are places of one track, tried in order until one is there.
            hrefs = [attribute(ref, 'href') for ref in element if ref.tag.lower() == 'ref']
            named += bool(hrefs)
            present = [href for href in hrefs if href and not href.startswith('C:\\없는 곳')]
            found += [(href, '') for href in present[:1]]
    return [(path, title) for path, title in found if path], named

for (extension, shape), lines in shapes.items():
    for encoding, (codec, marked) in encodings.items():
        for ending, ends in line_ends.items():
            text = ''.join(line.replace('{declared}', declared[codec]) + ends[i % len(ends)]
                           for i, line in enumerate(lines))
            name = f'{extension} {shape} {encoding} {ending}.{extension}'
            # The code page holds no mark.
            if codec == 'cp949' and '\ufeff' in text:
                continue
            with open(os.path.join(folder, name), 'wb') as file:
                file.write((('\ufeff' if marked else '') + text).encode(codec))
            entries, named = judged(extension, text)
            print('cell', name, sep='\t', file=judgement)
            for path, title in entries:
                print('entry', path, title, sep='\t', file=judgement)
            print('named', named, sep='\t', file=judgement)
)py";

// Holds one side of the comparison: the script's verdict from judged.txt, or what our readers
// found in the same file.
struct judged_cell {
    texts entries; // "path" or "path <title>"
    // At least as large as the number of entries, because an entry that names no track counts here
    // as well. A count in judged.txt that does not parse is stored as -1, which wraps to the
    // largest size_t and so matches no reading.
    std::size_t named = 0;
};

// The script's rows pass through here, and so do ours except for cue rows, which are already one
// text. The script gives cue rows an empty title, so both sides come out alike.
std::wstring shown(const std::wstring& path, const std::wstring& title) {
    return title.empty() ? path : path + L" <" + title + L">";
}

// Runs the script, which writes the cells into the folder, and turns its judged.txt into a map
// from file name to verdict. The text is read as a sequence: a cell line opens a record, and the
// entry and named lines after it belong to that record until the next cell line. The script judges
// the text before it is encoded, so all encodings and line ends of one shape have the same
// verdict.
std::map<std::wstring, judged_cell> judged_table(const std::wstring& folder) {
    // Elements of a std::map stay where they are when others are inserted, so the pointer below
    // remains valid while the map grows.
    std::map<std::wstring, judged_cell> cells;
    // Null until the first cell line, which lets the loop refuse an entry that belongs to no cell.
    judged_cell* cell = nullptr;
    // The order of the arguments has to match the script's first assignment: folder, a, b, c,
    // singer, album, first, second. The paths give one plain ASCII name and two with Hangul and
    // blanks. The samples have to stay within code page 949, since the script encodes the shapes
    // in cp949 too, and Python raises an error for a character that it lacks.
    kit::python(table_script, {folder, to_utf8(LR"(C:\music\abc.mp3)"), to_utf8(LR"(C:\음악\첫 곡.mp3)"),
                               to_utf8(LR"(C:\음악\둘째 한글.mp3)"), "가수", "앨범", "첫 곡", "둘째 한글"});
    // The script writes judged.txt in UTF-8, whatever the encoding of the cells.
    const std::wstring judged = from_utf8(kit::read_file(join_path(folder, L"judged.txt")));
    // Removed once it is read, so that the folder keeps only the cells.
    DeleteFileW(join_path(folder, L"judged.txt").c_str());
    // Lines and fields are views into judged, so what goes into the map is copied into a wstring
    // first.
    for (std::wstring_view line : split(judged, L'\n')) {
        std::vector<std::wstring_view> fields = split(line, L'\t');
        // A cell or named line has two fields and an entry line three. Padding with empty views
        // makes fields[2] readable for each of them. An empty line, padded likewise, matches no
        // keyword and is passed over once a cell is open.
        fields.resize(3);
        // Looking the name up creates the record, so a cell without entries would be in the map
        // too and still be compared.
        if (fields[0] == L"cell")
            cell = &cells[std::wstring(fields[1])];
        else if (!cell)
            throw std::runtime_error("the table begins with no cell: " + to_utf8(line));
        else if (fields[0] == L"entry")
            cell->entries.push_back(shown(std::wstring(fields[1]), std::wstring(fields[2])));
        else if (fields[0] == L"named")
            cell->named = parse_int(fields[1]).value_or(-1);
    }
    return cells;
}

// What our readers find: the entries that name a track, and how many entries there are in all.
judged_cell read_by_player(const std::wstring& path) {
    judged_cell cell;
    // Cue sheets are parsed directly from the bytes of the file, not through a playlist_reader,
    // and their four values are joined with | as the script joins them.
    if (has_extension(path, {L"cue"})) {
        // The start is held in seconds and goes back to frames, 75 to the second: INDEX 01 at
        // 01:02:05 is 62 * 75 + 5 = 4655. Rounding is needed because the fraction 62.0666... times
        // 75 may come out just under 4655, which a plain cast would cut to 4654.
        for (const cue_track& track : cue_sheet::parse(kit::read_file(path)).tracks)
            cell.entries.push_back(format_wide(L"%d|%s|%s|%d", track.number, track.file, track.fields.title,
                                               int(std::lround(track.start * 75))));
        // The script likewise counts for a cue sheet just the tracks that it lists, so the two
        // numbers are equal on both sides.
        cell.named = cell.entries.size();
        return cell;
    }
    std::vector<list_info> entries;
    // read_all rather than read, because entries without a path are wanted here too. The result of
    // find_component is not looked at: a refused list shows as entries that are missing against
    // the verdict.
    find_component<playlist_reader>([&](playlist_reader& reader) { return reader.read_all(path.c_str(), entries); });
    // An entry without a path goes into the count only. In the ASX shape "ref without href" three
    // entries are named and two of them give a track, so entries has 2 rows and named is 3.
    for (const list_info& entry : entries)
        if (!entry.path.empty())
            cell.entries.push_back(shown(entry.path, entry.title));
    cell.named = entries.size();
    return cell;
}

// cuetools reads only the standard syntax, one byte a character, with lines that end in LF or CRLF: the album in UTF-8
// and in the code page. It refuses both lenient shapes in every encoding, "lower case and tabs" for its keywords in
// lower case (tabs alone it reads) and "unquoted file" for the Hangul of the name without quotation marks, and lines
// that end in CR alone; lines that end in a mix it misreads.
bool cuetools_reads(const std::wstring& name) {
    // A cell's name is made of extension, shape, encoding and line end, so the checks go by its
    // parts. With its blanks " utf-8 " matches both the marked and the unmarked cell, and the
    // blank before lf keeps crlf a case of its own. Three encodings and two line ends leave six
    // cells, the number that the test expects at its end.
    return name.starts_with(L"cue album ") &&
           (name.find(L" utf-8 ") != name.npos || name.find(L" code page ") != name.npos) &&
           (name.ends_with(L" lf.cue") || name.ends_with(L" crlf.cue"));
}

// "NUMBER|TITLE" of each track, in the sheet's own bytes, and where each track after the first of its file begins.
kit::cuetools::reading as_cuetools_gives(const std::wstring& path, bool utf8) {
    kit::cuetools::reading ours;
    for (const cue_track& track : cue_sheet::parse(kit::read_file(path)).tracks) {
        // These are the two values that are left of a cuetools row once the test has cut off its
        // last field.
        const std::wstring row = format_wide(L"%d|%s", track.number, track.fields.title);
        // The expected row is encoded as the cell was: in UTF-8, or in the code page for the sheet
        // that the script wrote as cp949.
        ours.tracks.push_back(utf8 ? to_utf8(row) : to_ansi(row));
        // Rounded for the same reason as in read_by_player: a cast could lose a frame.
        const int frames = int(std::lround(track.start * 75));
        // A track that starts at frame 0 opens its file and has no breakpoint. Of the album's
        // three tracks only the second has one: 4655 frames are 62 seconds and 5 frames, which
        // prints as 1:02.05. The third starts at 0 again, in the second file.
        if (frames > 0)
            ours.breakpoints.push_back(
                to_utf8(format_wide(L"%d:%02d.%02d", frames / 75 / 60, frames / 75 % 60, frames % 75)));
    }
    return ours;
}

// Two judges: the script for all cells, and cuetools for six cue sheets as well. The loop goes on
// after a mismatch, so that one run shows the whole pattern of failing shapes, encodings and line
// ends.
TEST(list_table, every_format_encoding_line_end_and_entry_shape_reads_as_its_description_says) {
    // The readers are looked up through find_component, so this has to stand before the first cell
    // is read.
    kit::loaded_libraries libraries(kit::stage::started);
    const std::wstring folder = kit::temp_folder(L"표");
    // Some rules behind the verdicts: PLS entries are ordered by number, File01 takes Title01 and
    // File1 takes Title1, and a list with two [playlist] sections gives the entries of both. For
    // an ASX entry with several refs the script takes the first one outside the folder that it
    // treats as missing, so our reader agrees only if that folder is absent and the system library
    // named second is there.
    const std::map<std::wstring, judged_cell> cells = judged_table(folder);
    // 29 shapes in 11 encodings with 4 line ends make 1276 files; the shape with U+FEFF inside
    // loses its 4 code page cells, which leaves 1272. This is an assertion because the loop below
    // judges only what the map holds and would pass on a table that came out short. A new shape,
    // encoding or line end has to change the product.
    ASSERT_EQ(cells.size(), 29u * 11 * 4 - 4) << "the mark in the middle has no cell in the code page";

    int failed = 0, judged_by_cuetools = 0;
    for (const auto& [name, judged] : cells) {
        const judged_cell ours = read_by_player(join_path(folder, name));
        EXPECT_EQ(ours.entries, judged.entries)
            << name << ": kept " << ours.entries.size() << " of " << judged.named << " named";
        // Checked apart from the entries, because a reader can find all tracks and still miscount
        // the entries that name none.
        EXPECT_EQ(ours.named, judged.named) << name << ": all entries, those that name no track among them";
        // The || is evaluated before the +=, so a cell that differs in both respects adds 1, not
        // 2.
        failed += ours.entries != judged.entries || ours.named != judged.named;
        if (cuetools_reads(name)) {
            ++judged_by_cuetools;
            // cuetools reads the same file, so our cue parser is also held against a program that
            // shares no code with the script.
            kit::cuetools::reading read = kit::cuetools::read(join_path(folder, name));
            // Cuts the last field from the row. rfind takes the last |, so one inside a title
            // would stay. A row without any | would make erase throw std::out_of_range, as npos
            // lies past the end.
            for (std::string& track : read.tracks)
                track.erase(track.rfind('|'));
            // The name tells the encoding: of the six cells, those without utf-8 in their name are
            // in the code page.
            const kit::cuetools::reading expected =
                as_cuetools_gives(join_path(folder, name), name.find(L"utf-8") != name.npos);
            EXPECT_EQ(read.tracks, expected.tracks) << name;
            // For the album sheet this is the single breakpoint 1:02.05, in each of the six cells.
            EXPECT_EQ(read.breakpoints, expected.breakpoints) << name;
        }
    }
    // Gives the number of bad cells in one line, after the separate reports that name them.
    EXPECT_EQ(failed, 0) << "cells of " << cells.size();
    // Two line ends times UTF-8, UTF-8 marked and code page. If the cells were renamed,
    // cuetools_reads might match none of them, and without this count the second judge would drop
    // out unnoticed.
    EXPECT_EQ(judged_by_cuetools, 6);
}

} // namespace
