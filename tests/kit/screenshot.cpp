#include "tests/kit/screenshot.h"

#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

namespace kit {
namespace {

// Wine sends what was drawn to the display when the thread goes idle, or after 50 ms.
constexpr int flush_ms = 120;

picture from_ppm(const std::string& ppm) {
    picture read;
    if (std::sscanf(ppm.c_str(), "P6 %d %d", &read.width, &read.height) != 2)
        throw std::runtime_error("the screenshot cannot be read");
    for (size_t at = ppm.size() - 3 * read.width * read.height; at < ppm.size(); at += 3)
        read.pixels.push_back(RGB(ppm.at(at), ppm[at + 1], ppm[at + 2]));
    return read;
}

} // namespace

size_t picture::count_of(COLORREF colour) const {
    return std::ranges::count(pixels, colour);
}

size_t picture::distinct_colours() const {
    return std::unordered_set(pixels.begin(), pixels.end()).size();
}

picture screenshot(std::wstring_view name, HWND window) {
    pump_for(flush_ms);
    RECT area;
    if (!GetWindowRect(window ? window : GetDesktopWindow(), &area))
        throw std::runtime_error("there is no such window");
    const std::wstring crop =
        format_wide(L"%ldx%ld%+ld%+ld", area.right - area.left, area.bottom - area.top, area.left, area.top);
    const std::wstring folder = build_path(L"screenshots");
    const std::wstring file = folder + L"\\" + std::wstring(name) + L".png";
    // Tests side by side may take pictures of one name: each reads its own, then moves it into place whole. A process
    // number tells no two apart, since every desk has a Wine system of its own, so the system picks a free name.
    CreateDirectoryW(folder.c_str(), nullptr);
    wchar_t own_name[MAX_PATH];
    if (!GetTempFileNameW(folder.c_str(), L"shot", 0, own_name))
        throw std::runtime_error("the screenshot has no file to go to");
    const std::wstring own = own_name;
    output_of({"import", "-silent", "-window", "root", "-crop", crop, "+repage", "PNG24:" + linux_path(own)});
    picture taken = from_ppm(output_of({"convert", own, "-depth", 8, "ppm:-"}));
    if (!MoveFileExW(own.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(own.c_str());
    return taken;
}

} // namespace kit
