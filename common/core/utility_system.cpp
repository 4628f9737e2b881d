#include "common/core/utility.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <optional>

#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

constexpr int points_per_inch = 72;
constexpr DWORD longest_path = 32768;

void dispatch_waiting(HWND window, std::optional<UINT> skip) {
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (message.message != skip) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int screen_pixels_per_inch() {
    return GetDeviceCaps(window_dc().get(), LOGPIXELSY);
}

std::wstring combo_entry(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length <= 0)
        return {};
    std::wstring text(length, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text.c_str();
}

std::wstring program_path_of(HANDLE process) {
    std::wstring path(longest_path, L'\0');
    DWORD length = longest_path;
    path.resize(QueryFullProcessImageNameW(process, 0, path.data(), &length) ? length : 0);
    return path;
}

struct os_version {
    DWORD platform;
    DWORD major;
    DWORD minor;
    int code;
};

constexpr int early_nt_code = 10;
constexpr os_version known_versions[] = {
    {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0},  {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 2}, {VER_PLATFORM_WIN32_NT, 5, 0, 11},
    {VER_PLATFORM_WIN32_NT, 5, 1, 12},      {VER_PLATFORM_WIN32_NT, 5, 2, 13},
};

} // namespace

void utility::message_pump(HWND window) {
    dispatch_waiting(window, std::nullopt);
}

void utility::clear_message_queue(int passes, HWND window, UINT skip) {
    for (int pass = 0; pass < passes; ++pass) {
        dispatch_waiting(window, skip);
        Sleep(1);
    }
}

const LOGFONTW* utility::get_default_logfont(int* point_size) {
    static const LOGFONTW font = [] {
        LOGFONTW stock{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
        stock.lfHeight = MulDiv(stock.lfHeight, text_pixels_per_inch, screen_pixels_per_inch());
        return stock;
    }();
    if (point_size)
        *point_size = font.lfHeight * -points_per_inch / text_pixels_per_inch;
    return &font;
}

int utility::get_text_length(const wchar_t* text, const wchar_t* face, unsigned point_size, bool bold) {
    LOGFONTW description{.lfHeight = -MulDiv(point_size, text_pixels_per_inch, points_per_inch),
                         .lfWeight = bold ? FW_BOLD : FW_NORMAL,
                         .lfCharSet = get_default_logfont()->lfCharSet};
    lstrcpynW(description.lfFaceName, face, LF_FACESIZE);
    const unique_font font(CreateFontIndirectW(&description));
    const window_dc screen;
    const gdi_selection selection(screen.get(), font.get());
    SIZE extent{};
    GetTextExtentPointW(screen.get(), text, lstrlenW(text), &extent);
    return extent.cx;
}

std::vector<std::byte> utility::create_drop_files(std::span<const std::wstring> paths) {
    if (paths.empty())
        return {};
    std::wstring list;
    for (const std::wstring& path : paths)
        list.append(path).push_back(L'\0');
    list.push_back(L'\0');

    const DROPFILES header{.pFiles = sizeof header, .fWide = TRUE};
    std::vector<std::byte> block(sizeof header + list.size() * sizeof(wchar_t));
    std::ranges::copy(std::as_bytes(std::span(&header, 1)), block.begin());
    std::ranges::copy(std::as_bytes(std::span(list)), block.begin() + sizeof header);
    return block;
}

void utility::recent_list(HWND combo, const wchar_t* text, int max) {
    const std::wstring newest = stringx(text).trim().wstr();
    if (newest.empty())
        return;
    std::vector entries{newest};
    bool moved = false;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        std::wstring entry = combo_entry(combo, index);
        if (!moved && equal_ignoring_case(entry, newest))
            moved = true;
        else if (!entry.empty())
            entries.push_back(std::move(entry));
    }
    entries.resize(std::clamp<int>(max, 0, static_cast<int>(entries.size())));

    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : entries)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SetWindowTextW(combo, newest.c_str());
}

bool utility::kill_process(const wchar_t* name) {
    const std::wstring file_name(file_name_of(name));
    const bool is_path = file_name != name;
    const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (bool more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (!equal_ignoring_case(entry.szExeFile, file_name))
            continue;
        const unique_handle process(
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (process && (!is_path || equal_ignoring_case(program_path_of(process.get()), name)))
            return TerminateProcess(process.get(), STILL_ACTIVE);
    }
    return false;
}

int utility::get_os_version() {
    OSVERSIONINFOW running{.dwOSVersionInfoSize = sizeof running};
    if (!GetVersionExW(&running))
        return -1;
    if (running.dwPlatformId == VER_PLATFORM_WIN32_NT && running.dwMajorVersion < 5)
        return early_nt_code;
    for (const os_version& known : known_versions)
        if (known.platform == running.dwPlatformId && known.major == running.dwMajorVersion &&
            known.minor == running.dwMinorVersion)
            return known.code;
    return -1;
}
