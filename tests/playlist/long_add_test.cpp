// Adding thousands of real files: every row arrives with its own values, the add says how far it has come, and a
// close refused meanwhile gives up the rest and keeps what was read.
#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"
#include "tests/playlist/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int file_count = 2'000;

// WAV files of 44.1 or 22.05 kHz, one or two channels and 10 to 59 hundredths of a second, with their title, artist
// and album in an INFO list, in folders of 100; and an M3U8 naming them in order. Returns the list.
std::wstring make_files() {
    const std::wstring top = kit::temp_folder(L"음악");
    kit::python(R"(
import os, struct
top, count = sys.argv[1], int(sys.argv[2])
def info(fields):
    body = b'INFO'
    for key, value in fields:
        data = value.encode('utf-8') + b'\0'
        body += key + struct.pack('<I', len(data)) + data + b'\0' * (len(data) % 2)
    return b'LIST' + struct.pack('<I', len(body)) + body
names = []
for n in range(count):
    rate, channels, hundredths = (44100, 22050)[n % 2], 1 + n % 3 // 2, 10 + n % 50
    frames = rate * hundredths // 100
    data = bytes(frames * channels * 2)
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * 2, channels * 2, 16)
    tags = info([(b'INAM', f'노래 {n}'), (b'IART', f'가수 {n % 37}'), (b'IPRD', f'앨범 {n // 12}')])
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + tags + b'data' + struct.pack('<I', len(data)) + data
    folder = os.path.join(top, f'{n // 100:02}')
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, f'{n:04} 노래.wav')
    open(name, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
    names.append('Z:' + name.replace('/', '\\'))
with open(os.path.join(top, 'list.m3u8'), 'w', encoding='utf-8-sig') as out:
    out.write(''.join(name + '\n' for name in names)))",
                {top, file_count});
    return top + L"\\list.m3u8";
}

void expect_rows_of_the_files(playlist& list, int count) {
    ASSERT_EQ(list.count(), count);
    for (int n = 0; n < count; ++n) {
        const list_info& row = *list.entry_at(n);
        const int rate = n % 2 ? 22050 : 44100;
        const int channels = 1 + n % 3 / 2;
        const double seconds = double(rate * (10 + n % 50) / 100) / rate;
        ASSERT_TRUE(row.path.ends_with(format_wide(L"%02d\\%04d 노래.wav", n / 100, n))) << n;
        EXPECT_EQ(row.title, format_wide(L"노래 %d", n)) << n;
        EXPECT_EQ(row.artist, format_wide(L"가수 %d", n % 37)) << n;
        EXPECT_EQ(row.album, format_wide(L"앨범 %d", n / 12)) << n;
        EXPECT_EQ(row.samplerate, rate) << n;
        EXPECT_EQ(row.channels, channels) << n;
        EXPECT_NEAR(row.length, seconds, 1e-6) << n;
        EXPECT_EQ(row.bitrate, rate * channels * 16 / 1000) << n;
        EXPECT_FALSE(row.entry_id.empty()) << n;
    }
}

TEST(long_add, keeps_every_row_with_its_values_from_a_list_file_and_from_a_folder) {
    const std::wstring list_file = make_files();
    kit::loaded_libraries libraries(kit::stage::started);
    playlist& from_list = *core::get_player(true)->add_playlist(L"목록에서", false);
    ASSERT_TRUE(from_list.add(list_file.c_str()));
    expect_rows_of_the_files(from_list, file_count);

    playlist& from_folder = *core::get_player(true)->add_playlist(L"폴더에서", false);
    const std::wstring folder(folder_of(list_file));
    ASSERT_TRUE(from_folder.add_folder(folder.c_str(), core::build_openfolder_mask(false).c_str(), true));
    expect_rows_of_the_files(from_folder, file_count);
}

// As a row arrives, and as a refused close gives the add up.
TEST(long_add, says_how_far_it_has_come_and_keeps_the_rows_read_when_given_up) {
    const std::wstring list_file = make_files();
    kit::loaded_libraries libraries(kit::stage::started);
    playlist& list = *core::get_player(true)->add_playlist(L"목록", false);
    std::vector<add_progress::count> seen;
    when_track_added = [&] {
        seen.push_back(add_progress::of_this_thread().value_or(add_progress::count{-1, -1}));
        if (seen.back().done == file_count / 2)
            stop_signal::give_up_downloads();
    };

    ASSERT_TRUE(list.add(list_file.c_str()));

    when_track_added = nullptr;

    // The entry that was being added when the close came is the last.
    ASSERT_EQ(seen.size(), file_count / 2 + 1u);
    for (std::size_t at = 0; at < seen.size(); ++at) {
        EXPECT_EQ(seen[at].total, file_count);
        EXPECT_EQ(seen[at].done, int(at));
    }
    EXPECT_FALSE(add_progress::of_this_thread());
    EXPECT_FALSE(list.is_busy());
    expect_rows_of_the_files(list, file_count / 2 + 1);
    EXPECT_EQ(progress_text({1240, 2000}), L"2,000개 중 1,240개 추가");
    EXPECT_EQ(progress_text({7, 20000}), L"20,000개 중 7개 추가");
}

} // namespace
