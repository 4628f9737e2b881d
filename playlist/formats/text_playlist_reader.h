// What the readers of the line-based formats share: getting the bytes of a file or an address, and turning what the
// list holds into paths. A list that was fetched yields network addresses only.
#pragma once

#include "contracts/playlist_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An entry as the file has it. One that gives no path keeps what the file holds for it in `text`.
struct listed_entry {
    std::wstring path;
    std::wstring title = {};
    std::wstring text = {};
    // Other places of the same track, tried in order when the file at `path` is not there.
    std::vector<std::wstring> other_paths = {};
};

class text_playlist_reader : public static_component<playlist_reader> {
public:
    bool read(const wchar_t* path, std::vector<list_info>& entries) final;
    bool read_all(const wchar_t* path, std::vector<list_info>& entries) final;

protected:
    // A list larger than this on disk is refused.
    static constexpr std::size_t max_local_size = 64 << 20;

    virtual bool accepts(std::wstring_view path) const = 0;
    // Nothing when the bytes are no list of this format.
    virtual std::optional<std::vector<listed_entry>> parse(std::string_view bytes) const = 0;
    // A local file; nothing when it cannot be read. It is held whole unless the format can do better.
    virtual std::optional<std::vector<listed_entry>> parse_file(const std::wstring& path) const;
};
