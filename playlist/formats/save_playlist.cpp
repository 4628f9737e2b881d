#include "playlist/formats/save_playlist.h"

#include "common/core/files.h"
#include "common/core/paths.h"
#include "playlist/formats/m3u.h"
#include "playlist/formats/pls.h"
#include "playlist/formats/vpl.h"

namespace {

// The mini player saves its list over the file that it started from, also when it could not make sense of that file.
bool write_vpl_sparing_broken(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    if (read_vpl(path, [](list_info) {}) == xml_read_result::broken && !set_file_aside(path))
        return false;
    return write_vpl(path, entries, folder);
}

constexpr struct {
    std::wstring_view extension;
    decltype(&write_vpl) write;
} formats[] = {
    {L"vpl", write_vpl_sparing_broken},
    {L"pls", write_pls},
    {L"m3u", write_m3u},
    {L"m3u8", write_m3u8},
};

} // namespace

bool save_playlist(const std::wstring& path, std::span<list_info* const> entries) {
    for (const auto& format : formats)
        if (has_extension(path, {format.extension}))
            return format.write(path, entries, folder_of(full_path(path)));
    return false;
}
