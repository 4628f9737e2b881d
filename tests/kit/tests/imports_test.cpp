#include "common/core/handles.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A program's window and its settings' writer may write to one small disk at once: between them they fill it to its
// room, and no further.
TEST(kit, a_small_disk_written_by_several_threads_at_once_takes_just_its_room) {
    constexpr std::int64_t room = 100'000;
    kit::small_disk_room = room;
    std::vector<std::wstring> files;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        files.push_back(kit::temp_path(L"쓰기" + std::to_wstring(writer) + L".bin"));
        writers.emplace_back([file = files.back()] {
            const unique_handle written_to(
                CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            for (int byte = 0; byte < 50'000; ++byte) {
                DWORD written = 0;
                kit::write_to_small_disk(written_to.get(), "x", 1, &written, nullptr);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    kit::small_disk_room = INT64_MAX;

    std::size_t held = 0;
    for (const std::wstring& file : files)
        held += kit::read_file(file).size();
    EXPECT_EQ(held, std::size_t(room));
}
