// A playlist format whose reading closes a window, as the user closes it while a long playlist is being added. A file
// "NAME.closing" holds the title of the window on its first line and then one path a line; reading it posts WM_CLOSE
// to that window, which arrives while the adding lets messages through between the entries.
#include "common/core/text.h"
#include "contracts/module.h"
#include "contracts/playlist_reader.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class closing_playlist_reader final : public static_component<playlist_reader> {
public:
    bool read(const wchar_t* path, std::vector<list_info>& entries) override {
        if (!std::wstring_view(path).ends_with(L".closing"))
            return false;
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::vector<std::string_view> lines = split(std::string_view(text), '\n');
        if (lines.empty())
            return false;
        for (std::size_t index = 1; index < lines.size(); ++index)
            if (!lines[index].empty())
                entries.push_back({.path = from_utf8(lines[index])});
        if (const HWND window = FindWindowW(nullptr, from_utf8(lines[0]).c_str()))
            PostMessageW(window, WM_CLOSE, 0, 0);
        return true;
    }
};

static_component_registrar<closing_playlist_reader> closing_reader;

} // namespace
