/*
 * Works out after a failed write what stood in its way, by trying the file again step by step. The
 * checks go from another program's hold, through opening and the tag format, to the read-only
 * attribute, and the first that applies gives the words.
 */
#include "common/core/tag_failure.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/job_ending.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

// Asks for read, write and delete access while sharing everything, so a sharing violation comes
// from how another opener holds the file.
bool is_held_by_another_program(const std::wstring& path) {
    const unique_handle probe(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = GetLastError();
    return !probe && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION);
}

std::wstring tag_failure_reason(const list_info& track) {
    // The player shares its own files with every other opener.
    if (is_held_by_another_program(track.path))
        return write_failure_reason(track.path, ERROR_SHARING_VIOLATION);
    const component_ptr<stream> source = core::create_stream(track.path.c_str(), false);
    if (!source)
        return L"파일을 열 수 없습니다";
    const component_ptr<tag> fields = core::create_tag(source.get(), &track);
    if (!fields)
        return L"태그를 읽을 수 없는 형식입니다";
    if (!fields->can_update())
        return L"태그를 읽기만 할 수 있는 형식입니다";
    const DWORD attributes = GetFileAttributesW(track.path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set and would otherwise pass for read-only.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return L"읽기 전용 파일입니다";
    return L"파일에 쓰지 못했습니다";
}
