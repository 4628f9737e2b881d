/*
 * Turns names into paths under folders that environment variables give, and reads, writes and
 * lists what lies there. The path functions create the folders above the result, so a caller can
 * open a new file there at once. Settings go out through `config_var`, while reading them back
 * first waits for the writer and then parses the file's own bytes.
 */
#include "tests/kit/files.h"

#include "common/core/config_var.h"
#include "common/core/text.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kit {
namespace {

using file_ptr = std::unique_ptr<FILE, decltype(&std::fclose)>;

// Recurses up to the nearest folder that exists, then creates the missing ones on the way back.
// For `Z:\a\b\c.txt` with nothing there, it reaches `Z:\`, then makes `Z:\a` and `Z:\a\b`. The
// last part of the path is never created. CreateDirectoryW's result is ignored, so a folder that
// another process made first does no harm.
void create_folders_above(const std::wstring& path) {
    auto separator = path.rfind(L'\\');
    if (separator == path.npos || exists(path.substr(0, separator + 1)))
        return;
    std::wstring folder = path.substr(0, separator);
    create_folders_above(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
}

std::wstring path_below(const wchar_t* variable, std::wstring_view folder, std::wstring_view name) {
    const wchar_t* root = _wgetenv(variable);
    if (!root)
        throw std::runtime_error("start this program with scripts/test or scripts/bench");
    std::wstring path = std::wstring(root).append(folder).append(name);
    // Must come before the folders are created, since that search knows only backslashes.
    std::ranges::replace(path, L'/', L'\\');
    create_folders_above(path);
    return path;
}

} // namespace

// Goes through the text line by line, once for each path, keeping a line's leading spaces. A line
// is replaced if what stands before and after its "…" begins and ends the path. At least six
// characters are required on either side, so that a bare `Z:\…` matches nothing. Where two paths
// fit, the earlier in the list wins.
std::wstring unshortened(std::wstring text, const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths)
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(L'\n', start), text.size());
            const std::size_t head = std::min(text.find_first_not_of(L' ', start), end);
            const std::wstring_view line = std::wstring_view(text).substr(head, end - head);
            const std::size_t cut = line.find(L'…');
            if (path.size() > 100 && cut != std::wstring_view::npos && cut > 5 && line.size() - cut > 6 &&
                path.starts_with(line.substr(0, cut)) && path.ends_with(line.substr(cut + 1))) {
                text.replace(head, line.size(), path);
                // Continues behind the inserted path and its line break; `end` was measured before
                // the text grew.
                start = head + path.size() + 1;
            } else {
                start = end + 1;
            }
        }
    return text;
}

std::wstring temp_path(std::wstring_view name) {
    return path_below(L"VUMO_RUN_DIR", L"\\temp\\", name);
}

// The process number keeps processes that share the folder apart, the atomic counter the calls
// within one, on whatever thread: process 1234 gets `generated\1234-1.wav`, then
// `generated\1234-2.wav`. Nothing is created at the path itself.
std::wstring unique_temp_path(std::wstring_view extension) {
    static std::atomic<int> count;
    return temp_path(format_wide(L"generated\\%lu-%d.", GetCurrentProcessId(), ++count).append(extension));
}

std::wstring temp_folder(std::wstring_view name) {
    std::wstring path = temp_path(name);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

std::wstring temp_file(std::wstring_view name, std::string_view bytes) {
    std::wstring path = temp_path(name);
    write_file(path, bytes);
    return path;
}

std::wstring program_path(std::wstring_view name) {
    return path_below(L"VUMO_RUN_DIR", L"\\program\\", name);
}

std::wstring build_path(std::wstring_view name) {
    return path_below(L"VUMO_BUILD_DIR", L"\\", name);
}

std::string read_file(const std::wstring& path) {
    file_ptr file(_wfopen(path.c_str(), L"rb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot read " + to_utf8(path));
    std::string bytes, block(1 << 16, '\0');
    while (size_t count = std::fread(block.data(), 1, block.size(), file.get()))
        bytes.append(block, 0, count);
    return bytes;
}

void write_file(const std::wstring& path, std::string_view bytes) {
    create_folders_above(path);
    file_ptr file(_wfopen(path.c_str(), L"wb"), std::fclose);
    // Writing a block of size 0 returns 0, so empty contents skip the write. The flush brings out
    // a failure that buffering would hide until the close, whose result nobody sees.
    if (!file || (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1) ||
        std::fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + to_utf8(path));
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> names_in(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE first = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list " + to_utf8(folder));
    std::unique_ptr<void, decltype(&FindClose)> search(first, FindClose);
    std::vector<std::wstring> names;
    // The search's opening call already delivers an entry, so the test for a next one comes last.
    do {
        if (std::wstring_view name = entry.cFileName; name != L"." && name != L"..")
            names.emplace_back(name);
    } while (FindNextFileW(search.get(), &entry));
    // Sorted by character code, so "B" comes before "a".
    std::ranges::sort(names);
    return names;
}

std::wstring volume_of(const std::wstring& path) {
    // Leaves room for a closing backslash and the terminator beyond the path's own length.
    std::wstring volume(path.size() + 2, L'\0');
    if (!GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        throw std::runtime_error("no volume holds " + to_utf8(path));
    std::wstring name = volume.c_str();
    // Turns `Z:\` into `Z:`, but leaves a lone backslash as it is.
    if (name.size() > 2 && name.ends_with(L'\\'))
        name.pop_back();
    return name;
}

// `Z:\music\a.ogg` becomes `/music/a.ogg`, as Wine's drive Z is the Linux root. Other drives go
// through the prefix's links, whose names have small letters: `C:\a` ends in `/dosdevices/c:/a`.
// Relative and network paths throw.
std::string linux_path(const std::wstring& path) {
    std::string converted = to_utf8(path);
    if (converted.size() < 3 || converted.compare(1, 2, ":\\") != 0)
        throw std::runtime_error("not a full path: " + converted);
    std::ranges::replace(converted, '\\', '/');
    char drive = static_cast<char>(std::tolower(converted[0]));
    if (drive == 'z')
        return converted.substr(2);
    return to_utf8(or_empty(_wgetenv(L"WINEPREFIX"))) + "/dosdevices/" + drive + converted.substr(1);
}

void store_settings(std::wstring_view section, std::wstring_view lines) {
    const config_var file;
    for (std::wstring_view line : split(lines, L'\n')) {
        // The first "=" divides the line, so a value may contain more of them. When a line has
        // none, the lines before it have already been written.
        const std::size_t equals = line.find(L'=');
        if (equals == line.npos)
            throw std::invalid_argument("a settings line without =");
        file.write(std::wstring(section).c_str(), std::wstring(line.substr(0, equals)).c_str(),
                   std::wstring(line.substr(equals + 1)).c_str());
    }
}

std::string settings_file() {
    // A window of this process may have handed its change to the file's writer, which has yet to put it there.
    if (!wait_for_settings_writes(std::chrono::milliseconds(patience_ms)))
        throw std::runtime_error("the settings writer kept its copy from the disk");
    return read_file(program_path(L"vumo_player.ini"));
}

std::vector<std::string> settings_keys(std::string_view section) {
    const std::string header = "[" + std::string(section) + "]";
    std::vector<std::string> keys;
    bool inside = false;
    // Kept in a variable because the loop works on views into it.
    const std::string text = settings_file();
    for (std::string_view line : split(std::string_view(text), '\n')) {
        line = trimmed(line);
        if (line.starts_with('['))
            inside = line == header;
        else if (const auto equals = line.find('='); inside && equals != line.npos)
            keys.emplace_back(line.substr(0, equals));
    }
    return keys;
}

} // namespace kit
