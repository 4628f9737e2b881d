// What a user has and a test lacks, inside the installed player: a CD drive with a disc in it, and eyes that read a
// menu's items. The disc is the image that the test leaves beside this library: "disc.toc" (one "number start" line
// per track, the lead-out last), "disc.pcm" (the sectors from 0 on) and "disc.text" (CD-Text packs). The eyes are a
// hidden window "VuMoMenuReader": WM_COPYDATA with an item's text answers where that item of an open menu stands on the
// screen, as (x << 16 | y) + 1, or 0 while no open menu shows it.
#include "contracts/app_lifecycle.h"
#include "contracts/module.h"
#include "tests/plugins/input/cdda/fake_drive.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::wstring folder_of_this_library() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&folder_of_this_library), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string contents_of(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void insert_disc() {
    const std::wstring folder = folder_of_this_library();
    std::istringstream toc(contents_of(folder + L"disc.toc"));
    fake_cd::drive drive;
    for (int number, start; toc >> number >> start;)
        drive.inserted.tracks.push_back({std::uint8_t(number), start});
    if (drive.inserted.tracks.empty())
        return;
    drive.inserted.audio = contents_of(folder + L"disc.pcm");
    drive.inserted.cd_text = contents_of(folder + L"disc.text");
    fake_cd::install({drive});
}

std::wstring plain(std::wstring text) {
    text = text.substr(0, text.find(L'\t'));
    text = text.substr(0, text.find_last_not_of(L' ') + 1);
    std::wstring kept;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] != L'&' || (at + 1 < text.size() && text[++at] == L'&'))
            kept += text[at];
    return kept;
}

LRESULT place_of_item(const std::wstring& wanted) {
    LRESULT place = 0;
    struct search {
        const std::wstring* wanted;
        LRESULT* place;
    } state{&wanted, &place};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) CALLBACK -> BOOL {
            auto& [wanted, place] = *reinterpret_cast<search*>(parameter);
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            if (!IsWindowVisible(window) || std::wstring_view(name) != L"#32768")
                return TRUE;
            const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
            for (int index = 0; menu && index < GetMenuItemCount(menu); ++index) {
                wchar_t text[512] = L"";
                GetMenuStringW(menu, UINT(index), text, 512, MF_BYPOSITION);
                RECT item;
                if (plain(text) == *wanted && GetMenuItemRect(nullptr, menu, UINT(index), &item)) {
                    *place = ((LRESULT((item.left + item.right) / 2) << 16) | ((item.top + item.bottom) / 2)) + 1;
                    return FALSE;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&state));
    return place;
}

LRESULT CALLBACK reader_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        return place_of_item(std::wstring(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t)));
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

struct user_aids : static_component<app_lifecycle> {
    void on_init() override {
        insert_disc();
        WNDCLASSW type{.lpfnWndProc = reader_procedure,
                       .hInstance = GetModuleHandleW(nullptr),
                       .lpszClassName = L"VuMoMenuReader"};
        RegisterClassW(&type);
        CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, type.hInstance, nullptr);
    }
};

static_component_registrar<user_aids> aids;

} // namespace
