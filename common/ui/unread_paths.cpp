#include "common/ui/unread_paths.h"

#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"

namespace {

bool is_sheet(const std::wstring& path) {
    return path.find(L'|') == path.npos && has_extension(path, {L"cue"});
}

constexpr std::size_t names_shown = list_report::names_kept;

} // namespace

bool unread_paths::add_to(playlist& list, const std::wstring& path) {
    const int before = list.count();
    // A sheet that cannot be read may still be taken for a file of its own by some tag, and give a row.
    const bool added = list.add(path.c_str()) && list.count() > before;
    keep(path, added, list.take_list_report());
    return added;
}

bool unread_paths::add_folder_to(playlist& list, const std::wstring& folder, bool recursive) {
    std::vector<std::wstring> files;
    utility::find_files(folder.c_str(), core::build_openfolder_mask(false).c_str(), files, recursive);
    // The messages in between may remove the list.
    const std::wstring id = list.get_id();
    bool added = false;
    for (const std::wstring& file : files) {
        playlist* still = core::get_player(true)->find_playlist(id.c_str());
        if (!still)
            return false;
        added = add_to(*still, file) || added;
        utility::message_pump();
    }
    return added;
}

void unread_paths::keep(const std::wstring& path, bool added, list_report report) {
    if (is_sheet(path) && report.kept < report.named) {
        sheets.push_back({path, std::move(report.first_unread)});
        return;
    }
    if (report.named == 0 && !added) {
        if (is_sheet(path))
            add_if_sheet(path);
        else if (path.find(L"://") == path.npos && !file_exists(std::wstring(container_file_of(path))))
            missing.push_back(path);
        else
            unplayable.push_back(path);
    }
    entries.add(report);
}

void unread_paths::add_if_sheet(const std::wstring& path) {
    if (!is_sheet(path))
        return;
    WIN32_FILE_ATTRIBUTE_DATA file{};
    const bool large = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file) &&
                       (std::int64_t(file.nFileSizeHigh) << 32 | file.nFileSizeLow) > largest_cue_sheet_size;
    if (large)
        large_sheets.push_back(path);
    else
        sheets.push_back({path, {}});
}

replaced_rows::replaced_rows(playlist& list) {
    for (const list_info* entry : list.get_entries())
        ids_.push_back(entry->entry_id);
}

void replaced_rows::finish(playlist& list, bool added) {
    if (!added)
        return;
    for (const std::wstring& id : ids_)
        list.remove(id.c_str());
}

void tell_of_unread(HWND owner, const unread_paths& unread) {
    std::vector<std::wstring> parts;
    auto tell = [&](std::wstring text, const std::vector<std::wstring>& names) {
        for (std::size_t at = 0; at < names.size() && at < names_shown; ++at)
            text += L"\n" + names[at];
        if (names.size() > names_shown)
            text += format_wide(L"\n외 %d개", int(names.size() - names_shown));
        parts.push_back(std::move(text));
    };
    // A sheet that names its missing files read; one that names none gave no track at all.
    std::vector<std::wstring> with_missing_files, without_tracks;
    for (const unread_paths::sheet& sheet : unread.sheets) {
        (sheet.missing.empty() ? without_tracks : with_missing_files).push_back(sheet.path);
        for (const std::wstring& name : sheet.missing)
            with_missing_files.back() += L"\n    " + name;
    }
    if (!with_missing_files.empty())
        tell(L"큐 시트가 가리키는 음악 파일이 없거나 열 수 없어 곡을 추가하지 못했습니다:", with_missing_files);
    if (!without_tracks.empty())
        tell(L"큐 시트에서 곡을 찾지 못했습니다:", without_tracks);
    if (!unread.large_sheets.empty())
        tell(L"큐 시트가 1MB보다 커서 읽지 않았습니다:", unread.large_sheets);
    if (!unread.unplayable.empty())
        tell(L"재생할 수 없는 형식입니다:", unread.unplayable);
    if (!unread.missing.empty())
        tell(L"파일을 찾을 수 없습니다:", unread.missing);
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
