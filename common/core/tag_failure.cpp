#include "common/core/tag_failure.h"

#include "common/core/core.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

std::wstring tag_failure_reason(const list_info& track) {
    const component_ptr<stream> source = core::create_stream(track.path.c_str(), false);
    if (!source)
        return L"파일을 열 수 없습니다";
    const component_ptr<tag> fields = core::create_tag(source.get(), &track);
    if (!fields)
        return L"태그를 읽을 수 없는 형식입니다";
    if (!fields->can_update())
        return L"태그를 읽기만 할 수 있는 형식입니다";
    const DWORD attributes = GetFileAttributesW(track.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return L"읽기 전용 파일입니다";
    return L"파일에 쓰지 못했습니다";
}
