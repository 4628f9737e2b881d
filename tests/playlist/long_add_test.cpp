// Adding thousands of real files, from a list file and as the program adds a folder: every row arrives with its own
// values, the add says how far it has come, the window answers while the disk keeps a file's read waiting, a file that
// the window reads while the add describes it reads whole on both threads, files described on several threads at once
// come as each reads alone, and a close refused meanwhile gives up the rest and keeps what was read.
#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "common/ui/unread_paths.h"
#include "contracts/input.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/playlist/support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int file_count = 2'000;

// A kind of file, and how many lengths its files take in turn.
struct kind {
    const char* extension;
    int lengths;
};
constexpr kind wav{"wav", 50};
// Each length of FLAC and WMA is encoded once, and copied with the tags of each file.
constexpr kind flac{"flac", 5};
// Its lengths are ffprobe's.
constexpr kind wma{"wma", 5};

// Files of 44.1 or 22.05 kHz, one or two channels and 10 to 59 hundredths of a second, with their title, artist and
// album, in folders of 100; and an M3U8 naming them in order. Returns the list.
std::wstring make_files(const kind& made) {
    const std::wstring top = kit::temp_folder(L"음악 " + from_utf8(made.extension));
    kit::python(R"(
import mutagen.asf, os, struct, subprocess
top, count, extension, lengths = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
def info(fields):
    body = b'INFO'
    for key, value in fields:
        data = value.encode('utf-8') + b'\0'
        body += key + struct.pack('<I', len(data)) + data + b'\0' * (len(data) % 2)
    return b'LIST' + struct.pack('<I', len(body)) + body
def wav(rate, channels, hundredths, tags=b''):
    data = bytes(rate * hundredths // 100 * channels * 2)
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * 2, channels * 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + tags + b'data' + struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body
# The stream information of an encoded file and its frames, without its other blocks.
def flac_parts(rate, channels, hundredths):
    # Into a file, so that the encoder can write the length into the stream information at its end.
    source, target = os.path.join(top, 'template.wav'), os.path.join(top, 'template.flac')
    open(source, 'wb').write(wav(rate, channels, hundredths))
    subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', source, '-fflags', '+bitexact', target], check=True)
    encoded = open(target, 'rb').read()
    os.remove(source)
    os.remove(target)
    at, info = 4, None
    while True:
        header = encoded[at]
        size = int.from_bytes(encoded[at + 1:at + 4], 'big')
        if header & 0x7f == 0:
            info = encoded[at + 4:at + 4 + size]
        at += 4 + size
        if header & 0x80:
            return info, encoded[at:]
def flac(parts, fields):
    info, frames = parts
    comments = [f'{key}={value}'.encode('utf-8') for key, value in fields]
    body = struct.pack('<I', 0) + struct.pack('<I', len(comments))
    body += b''.join(struct.pack('<I', len(c)) + c for c in comments)
    return (b'fLaC' + bytes([0]) + len(info).to_bytes(3, 'big') + info + bytes([0x84]) + len(body).to_bytes(3, 'big') +
            body + frames)
def wma(key, fields):
    source, target = os.path.join(top, 'template.wav'), os.path.join(top, 'template.wma')
    if key not in templates:
        open(source, 'wb').write(wav(*key))
        subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', source, '-c:a', 'wmav2', target], check=True)
        probed = subprocess.run(['ffprobe', '-v', 'error', '-show_entries', 'stream=duration', '-of', 'csv=p=0',
                                 target], capture_output=True, text=True, check=True)
        templates[key] = open(target, 'rb').read(), probed.stdout.strip()
        os.remove(source)
    open(target, 'wb').write(templates[key][0])
    tags = mutagen.asf.ASF(target)
    for name, value in fields:
        tags[name] = value
    tags.save()
    made = bytearray(open(target, 'rb').read())
    os.remove(target)
    # mutagen leaves the file's size in the header as it was, which then does not say the length: set it, as the
    # player's own tagging does.
    at = made.index(bytes.fromhex('a1dcab8c47a9cf118ee400c00c205365')) + 24 + 16
    made[at:at + 8] = struct.pack('<Q', len(made))
    return bytes(made), templates[key][1]
templates = {}
names = []
probed = []
for n in range(count):
    rate, channels, hundredths = (44100, 22050)[n % 2], 1 + n % 3 // 2, 10 + n % lengths
    title, artist, album = f'노래 {n}', f'가수 {n % 37}', f'앨범 {n // 12}'
    if extension == 'wav':
        made = wav(rate, channels, hundredths, info([(b'INAM', title), (b'IART', artist), (b'IPRD', album)]))
    elif extension == 'wma':
        made, length = wma((rate, channels, hundredths), [('Title', title), ('Author', artist),
                                                          ('WM/AlbumTitle', album)])
        probed.append(length)
    else:
        key = rate, channels, hundredths
        if key not in templates:
            templates[key] = flac_parts(*key)
        made = flac(templates[key], [('TITLE', title), ('ARTIST', artist), ('ALBUM', album)])
    folder = os.path.join(top, f'{n // 100:02}')
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, f'{n:04} 노래.{extension}')
    open(name, 'wb').write(made)
    names.append('Z:' + name.replace('/', '\\'))
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    out.write(''.join(name + '\n' for name in names))
with open(os.path.join(top, 'lengths.txt'), 'w') as out:
    out.write(''.join(length + '\n' for length in probed)))",
                {top, file_count, made.extension, made.lengths});
    return top + L"\\list.m3u8";
}

// The lengths that ffprobe gave the files, where they are not those of their samples.
std::vector<double> probed_lengths(const std::wstring& list_file) {
    std::vector<double> lengths;
    const std::string text = kit::read_file(std::wstring(folder_of(list_file)) + L"\\lengths.txt");
    for (std::string_view line : split(text, '\n'))
        if (!line.empty())
            lengths.push_back(std::stod(std::string(line)));
    return lengths;
}

// The tags and format of file `n` as the list, the file information and sorting see them.
void expect_values_of_file(const list_info& row, int n, const kind& made, const std::vector<double>& probed) {
    const int rate = n % 2 ? 22050 : 44100;
    const int channels = 1 + n % 3 / 2;
    const double seconds = probed.empty() ? double(rate * (10 + n % made.lengths) / 100) / rate : probed.at(n);
    EXPECT_EQ(row.title, format_wide(L"노래 %d", n)) << n;
    EXPECT_EQ(row.artist, format_wide(L"가수 %d", n % 37)) << n;
    EXPECT_EQ(row.album, format_wide(L"앨범 %d", n / 12)) << n;
    EXPECT_EQ(row.samplerate, rate) << n;
    EXPECT_EQ(row.channels, channels) << n;
    EXPECT_NEAR(row.length, seconds, 1e-6) << n;
}

// Each row as the list shows it and as it sorts and searches: its file, its tags, its format and its text.
void expect_rows_of_the_files(playlist& list, int count, const kind& made, const std::vector<double>& probed = {}) {
    ASSERT_EQ(list.count(), count);
    for (int n = 0; n < count; ++n) {
        const list_info& row = *list.entry_at(n);
        const int rate = n % 2 ? 22050 : 44100;
        const int channels = 1 + n % 3 / 2;
        const double seconds = probed.empty() ? double(rate * (10 + n % made.lengths) / 100) / rate : probed.at(n);
        ASSERT_TRUE(row.path.ends_with(format_wide(L"%02d\\%04d 노래.%hs", n / 100, n, made.extension))) << n;
        expect_values_of_file(row, n, made, probed);
        EXPECT_EQ(row.display, format_wide(L"가수 %d - 노래 %d", n % 37, n)) << n;
        if (made.extension == wav.extension)
            EXPECT_EQ(row.bitrate, rate * channels * 16 / 1000) << n;
        else if (made.extension == wma.extension)
            // The stream's own rate, which its header gives: the encoder's default.
            EXPECT_EQ(row.bitrate, 128) << n;
        else
            // The file's size over its length.
            EXPECT_NEAR(row.bitrate, double(kit::read_file(row.path).size()) * 8 / seconds / 1000, 1) << n;
        EXPECT_FALSE(row.entry_id.empty()) << n;
    }
}

// The folder as the program adds one that is opened, added, dropped or named on its command line.
bool add_folder(playlist& list, const std::wstring& folder) {
    unread_paths unread;
    return unread.add_folder_to(list, folder);
}

TEST(long_add, keeps_every_row_with_its_values_from_a_list_file_and_from_a_folder) {
    kit::loaded_libraries libraries(kit::stage::started);
    for (const kind& made : {wav, flac, wma}) {
        SCOPED_TRACE(made.extension);
        const std::wstring list_file = make_files(made);
        const std::vector<double> probed =
            made.extension == wma.extension ? probed_lengths(list_file) : std::vector<double>();
        playlist& from_list = *core::get_player(true)->add_playlist(L"목록에서", false);
        ASSERT_TRUE(from_list.add(list_file.c_str()));
        expect_rows_of_the_files(from_list, file_count, made, probed);

        playlist& from_folder = *core::get_player(true)->add_playlist(L"폴더에서", false);
        ASSERT_TRUE(add_folder(from_folder, std::wstring(folder_of(list_file))));
        expect_rows_of_the_files(from_folder, file_count, made, probed);
    }
}

// Cue sheets of two tracks, the second from two thirds of a second, each beside its WAV image of 1 to 1.49 s at 44.1
// or 22.05 kHz, one or two channels, with the album's artist and title and each track's own title; and an M3U8
// naming the sheets in order. Returns the list.
std::wstring make_sheets() {
    const std::wstring top = kit::temp_folder(L"음악 cue");
    kit::python(R"(
import os, struct
top, count = sys.argv[1], int(sys.argv[2])
names = []
for n in range(count):
    rate, channels, hundredths = (44100, 22050)[n % 2], 1 + n % 3 // 2, 100 + n % 50
    data = bytes(rate * hundredths // 100 * channels * 2)
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * 2, channels * 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    folder = os.path.join(top, f'{n // 100:02}')
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, f'{n:04} 앨범')
    open(name + '.wav', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
    open(name + '.cue', 'w', encoding='utf-8').write(
        f'PERFORMER "가수 {n % 37}"\nTITLE "앨범 {n}"\nFILE "{n:04} 앨범.wav" WAVE\n'
        f'  TRACK 01 AUDIO\n    TITLE "하나 {n}"\n    INDEX 01 00:00:00\n'
        f'  TRACK 02 AUDIO\n    TITLE "둘 {n}"\n    INDEX 01 00:00:50\n')
    names.append('Z:' + name.replace('/', '\\') + '.cue')
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    out.write(''.join(name + '\n' for name in names)))",
                {top, file_count});
    return top + L"\\list.m3u8";
}

// The rows of each sheet's two tracks, and from a folder also its image's own row after them.
void expect_rows_of_the_sheets(playlist& list, bool with_images) {
    const int rows_per_sheet = with_images ? 3 : 2;
    ASSERT_EQ(list.count(), file_count * rows_per_sheet);
    for (int n = 0; n < file_count; ++n) {
        const int rate = n % 2 ? 22050 : 44100;
        const int channels = 1 + n % 3 / 2;
        const double image_seconds = double(rate * (100 + n % 50) / 100) / rate;
        const double second_start = 50.0 / 75;
        for (int track = 1; track <= rows_per_sheet; ++track) {
            const list_info& row = *list.entry_at(n * rows_per_sheet + track - 1);
            SCOPED_TRACE(format_wide(L"sheet %d, row %d", n, track));
            EXPECT_EQ(row.samplerate, rate);
            EXPECT_EQ(row.channels, channels);
            EXPECT_EQ(row.bitrate, rate * channels * 16 / 1000);
            EXPECT_FALSE(row.entry_id.empty());
            if (track == 3) {
                ASSERT_TRUE(row.path.ends_with(format_wide(L"%02d\\%04d 앨범.wav", n / 100, n)));
                EXPECT_FALSE(row.subtrack);
                EXPECT_NEAR(row.length, image_seconds, 1e-6);
                continue;
            }
            ASSERT_TRUE(row.path.starts_with(format_wide(L"%02d|%04d 앨범.wav|", track, n)));
            ASSERT_TRUE(row.path.ends_with(format_wide(L"%02d\\%04d 앨범.cue", n / 100, n)));
            EXPECT_TRUE(row.subtrack);
            EXPECT_EQ(row.track, track);
            EXPECT_EQ(row.title, format_wide(track == 1 ? L"하나 %d" : L"둘 %d", n));
            EXPECT_EQ(row.artist, format_wide(L"가수 %d", n % 37));
            EXPECT_EQ(row.album, format_wide(L"앨범 %d", n));
            EXPECT_EQ(row.display, format_wide(L"가수 %d - %s", n % 37, row.title));
            EXPECT_NEAR(row.length, track == 1 ? second_start : image_seconds - second_start, 1e-6);
        }
    }
}

TEST(long_add, keeps_every_row_of_cue_sheets_with_its_values_from_a_list_file_and_from_a_folder) {
    kit::loaded_libraries libraries(kit::stage::started);
    const std::wstring list_file = make_sheets();
    playlist& from_list = *core::get_player(true)->add_playlist(L"목록에서", false);
    ASSERT_TRUE(from_list.add(list_file.c_str()));
    expect_rows_of_the_sheets(from_list, false);

    playlist& from_folder = *core::get_player(true)->add_playlist(L"폴더에서", false);
    ASSERT_TRUE(add_folder(from_folder, std::wstring(folder_of(list_file))));
    expect_rows_of_the_sheets(from_folder, true);
}

// 2,000 files of a kind whose tags mutagen writes, in lengths of 10 to 38 hundredths of a second at two rates and in
// one or two channels, each with its own title, artist and album; and an M3U8 naming them in order. Returns the list.
std::wstring make_tagged_files(const char* extension, const char* options) {
    const std::wstring top = kit::temp_folder(L"태그 " + from_utf8(extension));
    kit::python(R"(
import mutagen, os, shutil, subprocess
top, count, extension, options = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4].split()
templates, names = {}, []
for n in range(count):
    rate, channels, hundredths = (44100, 22050)[n % 2], 1 + n % 3 // 2, 10 + n % 5 * 7
    key = rate, channels, hundredths
    if key not in templates:
        templates[key] = os.path.join(top, f'template {len(templates)}.{extension}')
        subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', f'sine=frequency=440:duration={hundredths / 100}',
                        '-ar', str(rate), '-ac', str(channels)] + options + [templates[key]], check=True)
    folder = os.path.join(top, f'{n // 100:02}')
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, f'{n:04} 노래.{extension}')
    shutil.copyfile(templates[key], name)
    tagged = mutagen.File(name, easy=True)
    if tagged.tags is None:
        tagged.add_tags()
    tagged['title'], tagged['artist'], tagged['album'] = f'노래 {n}', f'가수 {n % 37}', f'앨범 {n // 12}'
    tagged.save()
    names.append('Z:' + name.replace('/', '\\'))
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    out.write(''.join(name + '\n' for name in names)))",
                {top, file_count, extension, options});
    return top + L"\\list.m3u8";
}

// An add describes its files ahead on more than one thread at once, through the same readers: each row is the one that
// the file gives read alone, with the tags that were written into it.
TEST(long_add, rows_described_on_several_threads_are_those_of_each_file_read_alone) {
    kit::loaded_libraries libraries(kit::stage::started);
    // The AAC decoder plays mono as two channels, which the row says.
    const struct {
        const char* extension;
        const char* options;
        bool mono_as_stereo;
    } kinds[] = {{"mp3", "-c:a libmp3lame -b:a 128k", false},
                 {"ogg", "-c:a libvorbis", false},
                 {"m4a", "-c:a aac -b:a 96k", true}};
    for (const auto& [extension, options, mono_as_stereo] : kinds) {
        SCOPED_TRACE(extension);
        const std::wstring list_file = make_tagged_files(extension, options);
        playlist& rows = *core::get_player(true)->add_playlist(from_utf8(extension).c_str(), false);
        ASSERT_TRUE(rows.add(list_file.c_str()));
        ASSERT_EQ(rows.count(), file_count);
        for (int n = 0; n < file_count; ++n) {
            const list_info& row = *rows.entry_at(n);
            ASSERT_TRUE(row.path.ends_with(format_wide(L"%02d\\%04d 노래.%hs", n / 100, n, extension))) << n;
            EXPECT_EQ(row.title, format_wide(L"노래 %d", n)) << n;
            EXPECT_EQ(row.artist, format_wide(L"가수 %d", n % 37)) << n;
            EXPECT_EQ(row.album, format_wide(L"앨범 %d", n / 12)) << n;
            EXPECT_EQ(row.samplerate, n % 2 ? 22050 : 44100) << n;
            EXPECT_EQ(row.channels, mono_as_stereo ? 2 : 1 + n % 3 / 2) << n;
            std::vector<list_info> alone;
            ASSERT_TRUE(core::add_file(row.path.c_str(), alone)) << n;
            ASSERT_EQ(alone.size(), 1u) << n;
            EXPECT_EQ(row.length, alone[0].length) << n;
            EXPECT_EQ(row.bitrate, alone[0].bitrate) << n;
        }
    }
}

// The ways of adding that the program offers.
struct way_to_add {
    const char* name;
    std::function<bool(playlist&)> add;
};
std::vector<way_to_add> ways_to_add(const std::wstring& list_file) {
    return {
        {"a list file", [=](playlist& list) { return list.add(list_file.c_str()); }},
        {"a folder", [=](playlist& list) { return add_folder(list, std::wstring(folder_of(list_file))); }},
    };
}

// As a row arrives, and as a refused close gives the add up, from a list file and from a folder.
TEST(long_add, says_how_far_it_has_come_and_keeps_the_rows_read_when_given_up) {
    const std::wstring list_file = make_files(wav);
    kit::loaded_libraries libraries(kit::stage::started);
    for (const way_to_add& way : ways_to_add(list_file)) {
        SCOPED_TRACE(way.name);
        playlist& list = *core::get_player(true)->add_playlist(L"목록", false);
        std::vector<add_progress::count> seen;
        when_track_added = [&] {
            seen.push_back(add_progress::of_this_thread().value_or(add_progress::count{-1, -1}));
            if (seen.back().done == file_count / 2)
                stop_signal::give_up_downloads();
        };

        EXPECT_TRUE(way.add(list));

        when_track_added = nullptr;
        // The entry that was being added when the close came is the last.
        ASSERT_EQ(seen.size(), file_count / 2 + 1u);
        for (std::size_t at = 0; at < seen.size(); ++at) {
            EXPECT_EQ(seen[at].total, file_count);
            EXPECT_EQ(seen[at].done, int(at));
        }
        EXPECT_FALSE(add_progress::of_this_thread());
        EXPECT_FALSE(list.is_busy());
        expect_rows_of_the_files(list, file_count / 2 + 1, wav);
    }
    EXPECT_EQ(progress_text({1240, 2000}), L"2,000개 중 1,240개 추가");
    EXPECT_EQ(progress_text({7, 20000}), L"20,000개 중 7개 추가");
}

// A file whose every read the disk keeps waiting, halfway through the add: the window answers a message meanwhile as
// it would at once, and once the read goes on every row comes with its values, in order.
TEST(long_add, answers_while_the_disk_keeps_a_files_read_waiting) {
    const std::wstring list_file = make_files(wav);
    kit::loaded_libraries libraries(kit::stage::started);
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&kit::held_read));
    constexpr int held_row = file_count / 4;
    kit::held_file = format_wide(L"%04d 노래.wav", held_row);
    kit::held_from = 0;
    // A window of the adding thread, as the list's is.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    for (const way_to_add& way : ways_to_add(list_file)) {
        SCOPED_TRACE(way.name);
        playlist& list = *core::get_player(true)->add_playlist(L"목록", false);
        kit::reads_held = 0;
        kit::held_reads_may_go = false;
        std::atomic<int> rows = 0;
        when_track_added = [&] { ++rows; };
        bool reached = false, answered = false;
        double answer_seconds = 0;
        int rows_at_answer = 0;
        std::thread user([&] {
            using clock = std::chrono::steady_clock;
            const auto give_up = clock::now() + std::chrono::seconds(120);
            while (!(reached = kit::reads_held > 0) && clock::now() < give_up)
                Sleep(1);
            if (reached) {
                const auto sent = clock::now();
                DWORD_PTR result = 0;
                answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2'000, &result) != 0;
                answer_seconds = std::chrono::duration<double>(clock::now() - sent).count();
                rows_at_answer = rows;
            }
            kit::held_reads_may_go = true;
        });

        EXPECT_TRUE(way.add(list));
        user.join();

        when_track_added = nullptr;
        ASSERT_TRUE(reached) << "the held file was never read";
        EXPECT_TRUE(answered) << "no answer in 2 s while the file's read waited";
        // The aim is a tenth of a second; the rest is room for a loaded machine.
        EXPECT_LT(answer_seconds, 0.5);
        // No row of a later file came before the held one's.
        EXPECT_LE(rows_at_answer, held_row);
        expect_rows_of_the_files(list, file_count, wav);
    }
    kit::held_file.clear();
    DestroyWindow(window);
}

// What the window reads of a file, as the file information, a track's editor and the player do, while the add may be
// describing the same file on its own thread.
struct read_by_the_window {
    list_info tagged;
    std::vector<list_info> added;
    std::int64_t frames = -1; // decoded; -1 where not decoded
};

read_by_the_window read_on_the_window(const std::wstring& path, bool decode) {
    read_by_the_window read{.tagged = {.path = path}};
    if (auto source = core::create_stream(path.c_str(), true))
        if (auto fields = core::create_tag(source.get(), &read.tagged))
            fill_track_record(read.tagged, *fields);
    core::add_file(path.c_str(), read.added);
    if (!decode)
        return read;
    auto source = core::create_stream(path.c_str(), true);
    auto decoder = source ? core::create_input(source.get(), &read.tagged, resolution_int16, 0) : nullptr;
    if (!decoder)
        return read;
    format_info format;
    decoder->get_format(&format);
    std::vector<std::byte> block(1 << 16);
    read.frames = 0;
    for (int bytes; (bytes = decoder->read(block.data(), int(block.size()))) > 0;)
        read.frames += bytes / format.frame_size();
    return read;
}

// A message that the window handles while the add dispatches messages between its files.
std::function<void(int)> when_row_asked;
constexpr UINT msg_read_row = WM_APP;

LRESULT CALLBACK row_reader_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != msg_read_row)
        return DefWindowProcW(window, message, wparam, lparam);
    when_row_asked(int(wparam));
    return 0;
}

TEST(long_add, a_file_that_the_window_reads_while_the_add_describes_it_reads_whole_on_both) {
    kit::loaded_libraries libraries(kit::stage::started);
    const WNDCLASSW reader_class{.lpfnWndProc = row_reader_proc, .lpszClassName = L"row_reader"};
    RegisterClassW(&reader_class);
    // A window of the adding thread, as the list's and the file information's are.
    const HWND window = CreateWindowExW(0, L"row_reader", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    for (const kind& made : {wav, flac, wma}) {
        const std::wstring list_file = make_files(made);
        const std::vector<double> probed =
            made.extension == wma.extension ? probed_lengths(list_file) : std::vector<double>();
        const std::wstring folder(folder_of(list_file));
        for (const way_to_add& way : ways_to_add(list_file)) {
            SCOPED_TRACE(std::string(made.extension) + ", " + way.name);
            playlist& list = *core::get_player(true)->add_playlist(L"목록", false);
            int rows = 0;
            bool asked = false;
            std::vector<std::pair<int, read_by_the_window>> reads;
            // The files just ahead of the add are those that its own thread is describing or is about to.
            when_track_added = [&] {
                ++rows;
                if (const int ahead = rows + rows % 64; !std::exchange(asked, true) && ahead < file_count)
                    PostMessageW(window, msg_read_row, ahead, 0);
            };
            when_row_asked = [&](int n) {
                asked = false;
                const bool decode = made.extension != wma.extension && reads.size() % 8 == 0;
                reads.emplace_back(
                    n, read_on_the_window(format_wide(L"%s\\%02d\\%04d 노래.%hs", folder, n / 100, n, made.extension),
                                          decode));
            };

            ASSERT_TRUE(way.add(list));

            when_track_added = nullptr;
            expect_rows_of_the_files(list, file_count, made, probed);
            EXPECT_GT(reads.size(), 20u);
            for (const auto& [n, read] : reads) {
                expect_values_of_file(read.tagged, n, made, probed);
                ASSERT_EQ(read.added.size(), 1u) << n;
                expect_values_of_file(read.added[0], n, made, probed);
                if (read.frames >= 0) {
                    const int rate = n % 2 ? 22050 : 44100;
                    EXPECT_EQ(read.frames, rate * (10 + n % made.lengths) / 100) << n;
                }
            }
            for (MSG left; PeekMessageW(&left, window, msg_read_row, msg_read_row, PM_REMOVE);)
                ;
        }
    }
    DestroyWindow(window);
}

} // namespace
