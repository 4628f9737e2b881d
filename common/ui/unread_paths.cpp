#include "common/ui/unread_paths.h"

#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "contracts/playlist.h"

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

void tell_of_unread(HWND owner, const unread_paths& unread) {
    std::vector<std::wstring> parts;
    auto tell = [&](std::wstring text, const std::vector<std::wstring>& names) {
        for (const std::wstring& name : names)
            text += L"\n" + name;
        parts.push_back(std::move(text));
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
