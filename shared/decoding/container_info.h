// The information rows of a track inside a container, such as a cue sheet or an archive.
#pragma once

#include "contracts/info_list.h"

#include <cstdint>

struct container_description {
    std::wstring path;
    std::int64_t size;
    const wchar_t* format;
    const wchar_t* decoder;
};

// The container's own rows, then those of the audio inside it. Every tag begins with the same four rows.
inline info_list describe_container(const container_description& container, const info_list* audio) {
    constexpr const wchar_t* original_names[] = {L"Original File Path", L"Original File Size", L"Original Format",
                                                 L"Original Decoder"};
    info_list info;
    info.add(L"Path", container.path);
    info.add(L"FileSize", std::to_wstring(container.size));
    info.add(L"Format", container.format);
    info.add(L"Decoder", container.decoder);
    for (std::size_t i = 0; audio && i < audio->rows().size(); ++i) {
        const info_list::row& row = audio->rows()[i];
        info.add(i < std::size(original_names) ? original_names[i] : row.name, row.value);
    }
    return info;
}
