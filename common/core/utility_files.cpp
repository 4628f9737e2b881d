#include "common/core/utility.h"

#include <shlobj.h>

#include <algorithm>
#include <iterator>

#include "common/core/files.h"
#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

bool is_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only what exists has a short name, so the rest of the path keeps its long one.
std::wstring short_path(const std::wstring& path) {
    if (const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0)) {
        std::wstring result(size, L'\0');
        GetShortPathNameW(path.c_str(), result.data(), size);
        return result.c_str();
    }
    const std::size_t separator = path.rfind(L'\\');
    return separator == path.npos ? path : short_path(path.substr(0, separator)) + path.substr(separator);
}

class file_search {
public:
    file_search(const wchar_t* mask, bool recursive, std::vector<std::wstring>& matches)
        : recursive_(recursive), matches_(matches) {
        std::vector<stringx> extensions;
        utility::string_tokenizer(mask, L";", extensions);
        std::ranges::transform(extensions, std::back_inserter(extensions_), &stringx::wstr);
    }

    void walk(const std::wstring& folder) {
        const std::wstring prefix = folder.ends_with(L'\\') ? folder : folder + L'\\';
        WIN32_FIND_DATAW entry;
        const unique_find listing(FindFirstFileExW((prefix + L'*').c_str(), FindExInfoBasic, &entry,
                                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!listing)
            return;
        utility::message_pump();
        do
            visit(prefix, entry);
        while (FindNextFileW(listing.get(), &entry));
    }

private:
    void visit(const std::wstring& prefix, const WIN32_FIND_DATAW& entry) {
        const std::wstring_view name = entry.cFileName;
        if (name.starts_with(L'.'))
            return;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (recursive_)
                walk(prefix + entry.cFileName);
        } else if (const std::wstring_view kept = name.substr(0, name.find_last_not_of(L". ") + 1);
                   is_wanted(kept.substr(kept.rfind(L'.') + 1))) {
            matches_.push_back(openable_path(prefix, name));
        }
    }

    static constexpr const wchar_t* long_path_prefix = L"\\\\?\\";

    // A folder from another system may hold names that Windows cannot take as they stand: with "?", "*", "|", "<",
    // ">" or a quotation mark, ending in a dot or a blank, or a device's name such as CON. The file system gives most
    // such files a short name, which ends in the extension that tells their kind; the others open with the prefix that
    // turns off the rewriting of names.
    static std::wstring openable_path(const std::wstring& prefix, std::wstring_view name) {
        const std::wstring path = prefix + std::wstring(name);
        if (is_plain_name(name))
            return path;
        const std::wstring whole = prefix.starts_with(L"\\\\") ? path : long_path_prefix + path;
        WIN32_FIND_DATAW entry;
        // The name is its own pattern: its "?" and "*" match it among others.
        const unique_find listing(
            FindFirstFileExW(whole.c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0));
        if (listing)
            do
                if (name == entry.cFileName && entry.cAlternateFileName[0])
                    return prefix + entry.cAlternateFileName;
            while (FindNextFileW(listing.get(), &entry));
        return whole;
    }

    static bool is_plain_name(std::wstring_view name) {
        constexpr std::wstring_view devices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
        const std::wstring_view stem = name.substr(0, name.find(L'.'));
        const bool device =
            std::ranges::any_of(devices, [&](auto device) { return equal_ignoring_case(stem, device); }) ||
            (stem.size() == 4 && (starts_with_ignoring_case(stem, L"COM") || starts_with_ignoring_case(stem, L"LPT")) &&
             stem[3] >= L'1' && stem[3] <= L'9');
        return !device && !name.ends_with(L'.') && !name.ends_with(L' ') && name.find_first_of(L"?*|<>\"") == name.npos;
    }

    bool is_wanted(std::wstring_view extension) const {
        return std::ranges::any_of(extensions_,
                                   [=](std::wstring_view wanted) { return equal_ignoring_case(wanted, extension); });
    }

    std::vector<std::wstring> extensions_;
    bool recursive_;
    std::vector<std::wstring>& matches_;
};

} // namespace

void utility::string_tokenizer(const wchar_t* text, const wchar_t* delimiter, std::vector<stringx>& out) {
    if (!text || !*text)
        return;
    const std::wstring_view separator = delimiter;
    std::wstring_view rest = text;
    for (std::size_t end; !separator.empty() && (end = rest.find(separator)) != rest.npos;) {
        out.emplace_back(std::wstring(rest.substr(0, end)));
        rest.remove_prefix(end + separator.size());
    }
    out.emplace_back(std::wstring(rest));
}

bool utility::is_number(const wchar_t* text) {
    return std::wstring_view(text).find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

stringx utility::make_number_string(const wchar_t* digits) {
    wchar_t decimal_separator[] = L".";
    wchar_t group_separator[] = L",";
    const NUMBERFMTW format{
        .Grouping = 3, .lpDecimalSep = decimal_separator, .lpThousandSep = group_separator, .NegativeOrder = 1};
    wchar_t text[200];
    return GetNumberFormatW(LOCALE_NEUTRAL, 0, digits, &format, text, std::size(text)) ? text : L"";
}

stringx utility::get_file_name(const wchar_t* path) {
    const stringx text = path;
    return text.substring(text.last_indexof(L'\\') + 1);
}

stringx utility::get_file_extension(const wchar_t* path) {
    const stringx text = path;
    return text.substring(text.last_indexof(L'.') + 1);
}

stringx utility::get_folder_name(const wchar_t* path) {
    const stringx text = path;
    return text.left(text.last_indexof(L'\\'));
}

stringx utility::check_filename(const wchar_t* path) {
    constexpr std::wstring_view forbidden = L"?/\\:|*<>\"";
    std::wstring name = get_file_name(path).wstr();
    std::erase_if(name, [=](wchar_t c) { return forbidden.find(c) != forbidden.npos; });
    return name;
}

stringx utility::make_file_path(const wchar_t* path) {
    std::wstring result = path;
    const std::size_t mark = result.find_last_of(L".\\/");
    const std::size_t stem_end = mark != result.npos && result[mark] == L'.' ? mark : result.size();
    while (file_exists(result))
        result.insert(stem_end, L"(1)");
    return result;
}

std::string utility::convert_filename(const wchar_t* path) {
    return to_ansi(short_path(path));
}

void utility::find_files(const wchar_t* folder, const wchar_t* mask, std::vector<std::wstring>& out, bool recursive) {
    if (folder && *folder)
        file_search(mask, recursive, out).walk(folder);
    std::ranges::sort(out);
}

void utility::find_files(const wchar_t* folder, const wchar_t* mask, std::vector<stringx>& out, bool recursive) {
    std::vector<std::wstring> paths;
    std::ranges::transform(out, std::back_inserter(paths), &stringx::wstr);
    find_files(folder, mask, paths, recursive);
    out.assign(std::move_iterator(paths.begin()), std::move_iterator(paths.end()));
}

bool utility::check_directory(const wchar_t* path) {
    const std::wstring folder = path;
    if (is_folder(folder))
        return true;
    const std::size_t separator = folder.find_last_of(L"\\/");
    if (separator != folder.npos && separator > 0 && !check_directory(folder.substr(0, separator).c_str()))
        return false;
    // Another thread may have been quicker, and a path that ends in a separator has just been made as its own parent.
    return CreateDirectoryW(path, nullptr) || is_folder(folder);
}

stringx utility::find_system_folder(system_folder_t id) {
    wchar_t path[MAX_PATH];
    return SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path : L"";
}

stringx utility::get_profile_string(const stringx& file, const stringx& section, const stringx& key,
                                    const stringx& default_value, long size) {
    std::wstring value(std::max(size, 1L), L'\0');
    GetPrivateProfileStringW(section.wvalue(), key.wvalue(), default_value.wvalue(), value.data(),
                             static_cast<DWORD>(value.size()), file.wvalue());
    return stringx(value.c_str()).trim();
}

int utility::write_profile_string(const stringx& file, const stringx& section, const stringx& key,
                                  const stringx& value) {
    return WritePrivateProfileStringW(section.wvalue(), key.wvalue(), value.wvalue(), file.wvalue());
}
