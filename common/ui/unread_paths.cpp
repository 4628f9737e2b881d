#include "common/ui/unread_paths.h"

#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"

#include <algorithm>
#include <iterator>

namespace {

bool is_sheet(const std::wstring& path) {
    return path.find(L'|') == path.npos && has_extension(path, {L"cue"});
}

constexpr std::size_t names_shown = list_report::names_kept;

// The sheet's reader names a track that starts after its audio file ends as "FILE (NN, mm:ss:ff)": no file of that
// name is there, but the one before the parenthesis is.
bool lies_past_the_end(const std::wstring& name) {
    const std::size_t open = name.rfind(L" (");
    return name.ends_with(L')') && open != name.npos && !file_exists(name) && file_exists(name.substr(0, open));
}

} // namespace

bool unread_paths::add_to(playlist& list, const std::wstring& path) {
    if (is_secure_address(path)) {
        secure.push_back(path);
        return false;
    }
    const int before = list.count();
    // A sheet that cannot be read may still be taken for a file of its own by some tag, and give a row.
    const bool added = list.add(path.c_str()) && list.count() > before;
    keep(path, added, list.take_list_report());
    return added;
}

namespace {

bool is_folder(const std::wstring& path) {
    if (path.find(L'|') != path.npos || path.find(L"://") != path.npos)
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool unread_paths::add_folder_to(playlist& list, const std::wstring& folder, bool recursive) {
    std::vector<std::wstring> files;
    utility::find_files(folder.c_str(), core::build_openfolder_mask(false).c_str(), files, recursive);
    return add_all_to(list, files);
}

bool unread_paths::add_all_to(playlist& list, std::span<const std::wstring> paths) {
    std::vector<std::wstring> items;
    for (const std::wstring& path : paths) {
        if (is_secure_address(path)) {
            secure.push_back(path);
        } else if (is_folder(path)) {
            // The search sorts what it is given: the paths before the folder keep their order.
            std::vector<std::wstring> found;
            utility::find_files(path.c_str(), core::build_openfolder_mask(false).c_str(), found, true);
            items.insert(items.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        } else {
            items.push_back(path);
        }
    }
    const std::vector<playlist::added_path> gone_through = list.add_each(items);
    bool added = false;
    for (std::size_t at = 0; at < gone_through.size(); ++at) {
        keep(items[at], gone_through[at].added, gone_through[at].report);
        added = added || gone_through[at].added;
    }
    return added;
}

void unread_paths::keep(const std::wstring& path, bool added, list_report report) {
    if (is_sheet(path) && report.kept < report.named) {
        sheet unread{path, {}, {}};
        for (std::wstring& name : report.first_unread)
            (lies_past_the_end(name) ? unread.past_end : unread.missing).push_back(std::move(name));
        sheets.push_back(std::move(unread));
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

namespace {

// A box that shows a path of thousands of characters whole runs off the screen: the middle gives way.
constexpr std::size_t longest_shown_path = 100;
// A message box wraps its lines at a width of its own, about fifty average letters of its font (304 pixels in a font of
// 6), and only a word wider than that widens it. A path breaks at each backslash and after "…".
constexpr int widest_line_in_letters = 48;

// Measures lines in the font of message boxes.
class message_line_measure {
public:
    message_line_measure() {
        NONCLIENTMETRICSW metrics{.cbSize = sizeof metrics};
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
        const gdi_selection selected(screen_.get(), font());
        TEXTMETRICW text{};
        GetTextMetricsW(screen_.get(), &text);
        widest_ = widest_line_in_letters * text.tmAveCharWidth;
    }
    bool fits(const std::wstring& line) const {
        const gdi_selection selected(screen_.get(), font());
        SIZE size{};
        GetTextExtentPoint32W(screen_.get(), line.c_str(), int(line.size()), &size);
        return size.cx <= widest_;
    }

private:
    HGDIOBJ font() const { return font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT); }

    window_dc screen_;
    unique_font font_;
    int widest_ = 0;
};

std::wstring with_middle_kept(std::wstring_view path, std::size_t kept) {
    if (path.size() <= kept)
        return std::wstring(path);
    const std::size_t head = kept / 2 - 1, tail = kept - head - 1;
    return std::wstring(path.substr(0, head)) + L"…" + std::wstring(path.substr(path.size() - tail));
}

// A path that is too long to show whole loses its middle to "…", as far as one line of the box after `indent` needs.
// A shorter path stands whole, wrapped where it must be.
std::wstring shortened(std::wstring_view path, const std::wstring& indent = {}) {
    if (path.size() <= longest_shown_path)
        return std::wstring(path);
    const message_line_measure measure;
    std::size_t kept = longest_shown_path;
    std::wstring line = with_middle_kept(path, kept);
    while (kept > 8 && !measure.fits(indent + line))
        line = with_middle_kept(path, --kept);
    return line;
}

std::vector<std::wstring> unique_names(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> unique;
    for (const std::wstring& name : names)
        if (std::ranges::count(unique, name) == 0)
            unique.push_back(name);
    return unique;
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
            text += L"\n    " + shortened(std::wstring_view(name).substr(slash + 1), L"    ");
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
        std::vector<std::wstring> unique = unique_names(names);
        const std::size_t left = unique.size() > names_shown ? unique.size() - names_shown : 0;
        unique.resize(unique.size() - left);
        text += listed(unique);
        if (left > 0)
            text += format_wide(L"\n외 %d개", int(left));
        parts.push_back(std::move(text));
    };
    // Each sheet with what it names beneath it; as many sheets as the other lists show names.
    auto tell_of_sheets = [&](std::wstring text, std::vector<std::wstring> unread_paths::sheet::*names) {
        std::size_t shown = 0, left = 0;
        for (const unread_paths::sheet& sheet : unread.sheets) {
            if ((sheet.*names).empty())
                continue;
            if (shown == names_shown) {
                ++left;
                continue;
            }
            ++shown;
            text += L"\n" + shortened(sheet.path);
            for (const std::wstring& name : unique_names(sheet.*names))
                text += L"\n    " + shortened(name, L"    ");
        }
        if (left > 0)
            text += format_wide(L"\n외 %d개", int(left));
        if (shown > 0)
            parts.push_back(std::move(text));
    };
    tell_of_sheets(L"큐 시트가 가리키는 음악 파일이 없거나 열 수 없어 곡을 추가하지 못했습니다:",
                   &unread_paths::sheet::missing);
    tell_of_sheets(L"음악 파일이 끝난 뒤에 시작하는 곡은 추가하지 못했습니다:", &unread_paths::sheet::past_end);
    // A sheet that names nothing it could not give gave no track at all.
    std::vector<std::wstring> without_tracks;
    for (const unread_paths::sheet& sheet : unread.sheets)
        if (sheet.missing.empty() && sheet.past_end.empty())
            without_tracks.push_back(sheet.path);
    if (!without_tracks.empty())
        tell(L"큐 시트에서 곡을 찾지 못했습니다:", without_tracks);
    if (!unread.secure.empty())
        tell(L"보안 주소(https://)는 지원하지 않아 열지 못했습니다:", unread.secure);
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
