// The least that adding files costs: each file of an M3U8 or of a folder (and those below it) is opened, its first
// 64 KiB and its size are read, and it is closed. With --images, so are the audio files that the cue sheets of an M3U8
// name, which the player must open too. Prints how many files were read.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD head_size = 64 << 10;

int files_read = 0;

// The head that was read; empty when the file could not be.
std::string read_head(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    static std::vector<char> head(head_size);
    DWORD read = 0;
    LARGE_INTEGER size{};
    const bool whole = ReadFile(file, head.data(), head_size, &read, nullptr) && GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!whole)
        return {};
    ++files_read;
    return std::string(head.data(), read);
}

void read_folder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            read_folder(folder + L"\\" + name);
        else
            read_head(folder + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    result.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size())));
    return result;
}

// Each file that a sheet's FILE lines name, once, beside the sheet.
void read_images(const std::wstring& sheet, const std::string& text) {
    const std::wstring folder = sheet.substr(0, sheet.find_last_of(L'\\') + 1);
    std::wstring last;
    for (std::size_t at = text.find("FILE \""); at != text.npos; at = text.find("FILE \"", at + 1)) {
        const std::size_t start = at + 6, end = text.find('"', start);
        if (end == text.npos)
            break;
        const std::wstring image = folder + wide(text.substr(start, end - start));
        if (image != last)
            read_head(image);
        last = image;
    }
}

bool is_sheet(const std::wstring& path) {
    return path.size() > 4 && _wcsicmp(path.c_str() + path.size() - 4, L".cue") == 0;
}

void read_list(const std::wstring& list, bool with_images) {
    FILE* file = _wfopen(list.c_str(), L"rb");
    if (!file)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        std::string text = line;
        if (text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        const std::wstring path = wide(text);
        const std::string head = read_head(path);
        if (with_images && is_sheet(path))
            read_images(path, head);
    }
    std::fclose(file);
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const bool with_images = argc == 3 && std::wstring_view(argv[2]) == L"--images";
    if (argc != 2 && !with_images)
        return 2;
    const DWORD attributes = GetFileAttributesW(argv[1]);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        read_folder(argv[1]);
    else
        read_list(argv[1], with_images);
    std::printf("%d\n", files_read);
    return 0;
}
