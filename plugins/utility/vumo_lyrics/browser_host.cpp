/*
 * Hosts a web browser control in a child window through the ATL control container, whose functions
 * are looked up at run time. create makes the window and fetches the browser interface from it,
 * navigate uses that interface and does nothing without it, and release drops the reference.
 */
#include "plugins/utility/vumo_lyrics/browser_host.h"

#include <exdisp.h>
#include <oleauto.h>

namespace {

using ax_win_init = BOOL(WINAPI*)();
using ax_get_control = HRESULT(WINAPI*)(HWND, IUnknown**);

template <class Function>
Function entry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

struct atl_library {
    HMODULE module = LoadLibraryW(L"atl.dll");
    ax_win_init init = entry<ax_win_init>(module, "AtlAxWinInit");
    ax_get_control get_control = entry<ax_get_control>(module, "AtlAxGetControl");
    // Members initialise in the order of their declaration, so module must stay above the two
    // lookups and those above ready. The && calls init only when both functions were found.
    bool ready = init && get_control && init();
};

// Loaded once and kept, since hosted controls may still run code from it until the process ends.
atl_library& atl() {
    static atl_library library;
    return library;
}

constexpr const wchar_t* web_browser_clsid = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

} // namespace

browser_host::~browser_host() {
    release();
}

HWND browser_host::create(HWND parent, int id) {
    const bool hosted = atl().ready;
    window_ = CreateWindowExW(0, hosted ? L"AtlAxWin" : L"Static", hosted ? web_browser_clsid : L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // The container class can be registered and its window still fail to be made; a plain Static
    // then takes the same place and id.
    if (!window_ && hosted)
        window_ =
            CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    IUnknown* control = nullptr;
    if (hosted && window_ && SUCCEEDED(atl().get_control(window_, &control)) && control) {
        // QueryInterface adds the reference that browser_ holds until release; the one from
        // get_control is given back right after.
        control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
        control->Release();
    }
    return window_;
}

void browser_host::navigate(const std::wstring& address) {
    if (!browser_)
        return;
    BSTR url = SysAllocString(address.c_str());
    VARIANT empty;
    VariantInit(&empty);
    browser_->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
}

void browser_host::release() {
    if (browser_)
        browser_->Release();
    // Cleared so that a second call, such as the destructor after an explicit release, does
    // nothing.
    browser_ = nullptr;
}
