#include "common/ui/unread_paths.h"

#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "contracts/playlist.h"

#include <algorithm>

bool unread_paths::add_to(playlist& list, const std::wstring& path) {
    if (is_secure_address(path)) {
        secure.push_back(path);
        return false;
    }
    const int before = list.count();
    // A sheet that cannot be read may still be taken for a file of its own by some tag, and give a row.
    const bool added = list.add(path.c_str()) && list.count() > before;
    if (!added)
        add_if_sheet(path);
    entries.add(list.take_list_report());
    return added;
}

void unread_paths::add_if_sheet(const std::wstring& path) {
    if (path.find(L'|') != path.npos || !has_extension(path, {L"cue"}))
        return;
    WIN32_FILE_ATTRIBUTE_DATA file{};
    const bool large = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file) &&
                       (std::int64_t(file.nFileSizeHigh) << 32 | file.nFileSizeLow) > largest_cue_sheet_size;
    (large ? large_sheets : sheets).push_back(path);
}

namespace {

// A box that shows a path of thousands of characters whole runs off the screen: the middle gives way.
constexpr std::size_t longest_shown_path = 100;

std::wstring shortened(std::wstring_view path) {
    if (path.size() <= longest_shown_path)
        return std::wstring(path);
    const std::size_t head = longest_shown_path / 2 - 1, tail = longest_shown_path - head - 1;
    return std::wstring(path.substr(0, head)) + L"…" + std::wstring(path.substr(path.size() - tail));
}

// The names, each once; names in the folder of the one before them stand without it, indented beneath it.
std::wstring listed(const std::vector<std::wstring>& names) {
    std::wstring text;
    std::vector<std::wstring_view> seen;
    std::wstring_view folder;
    for (const std::wstring& name : names) {
        if (std::ranges::count(seen, name) > 0)
            continue;
        seen.push_back(name);
        const std::size_t slash = name.find_last_of(L"\\/");
        const std::wstring_view own_folder =
            slash == name.npos ? std::wstring_view() : std::wstring_view(name).substr(0, slash + 1);
        if (!folder.empty() && own_folder == folder)
            text += L"\n    " + shortened(std::wstring_view(name).substr(slash + 1));
        else
            text += L"\n" + shortened(name);
        folder = own_folder;
    }
    return text;
}

} // namespace

void tell_of_unread(HWND owner, const unread_paths& unread) {
    std::vector<std::wstring> parts;
    auto tell = [&](std::wstring text, const std::vector<std::wstring>& names) {
        parts.push_back(text + listed(names));
    };
    if (!unread.sheets.empty())
        tell(L"큐 시트가 가리키는 음악 파일이 없거나 열 수 없어 곡을 추가하지 못했습니다:", unread.sheets);
    if (!unread.secure.empty())
        tell(L"보안 주소(https://)는 지원하지 않아 열지 못했습니다:", unread.secure);
    if (!unread.large_sheets.empty())
        tell(L"큐 시트가 1MB보다 커서 읽지 않았습니다:", unread.large_sheets);
    const list_report& entries = unread.entries;
    if (const int missed = entries.named - entries.kept; missed > 0) {
        tell(format_wide(L"목록 파일의 항목 %d개 가운데 %d개를 읽지 못했습니다:", entries.named, missed),
             entries.first_unread);
        if (const int unnamed = missed - int(entries.first_unread.size()); unnamed > 0)
            parts.back() += format_wide(L"\n외 %d개", unnamed);
    }
    if (!parts.empty())
        MessageBoxW(owner, join(parts, L"\n\n").c_str(), product_name, MB_OK | MB_ICONWARNING);
}
