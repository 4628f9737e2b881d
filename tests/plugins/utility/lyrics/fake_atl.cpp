// Stands in for atl.dll, loaded in its place, whose web browser control cannot render here: the control it hosts only
// notes where it is sent. `all_navigations` tells the test.
#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <string>

namespace {

std::wstring navigated; // one address a line

// Every slot of the browser's interface that the player may call but does not need answers E_NOTIMPL; the caller
// cleans the stack, so one function serves whatever arguments a slot has.
HRESULT STDMETHODCALLTYPE not_implemented() {
    return E_NOTIMPL;
}

struct fake_browser {
    void** table;
};

HRESULT STDMETHODCALLTYPE query_interface(fake_browser* self, REFIID, void** object) {
    *object = self;
    return S_OK;
}
ULONG STDMETHODCALLTYPE add_ref(fake_browser*) {
    return 1;
}
ULONG STDMETHODCALLTYPE release(fake_browser*) {
    return 1;
}
HRESULT STDMETHODCALLTYPE navigate(fake_browser*, BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    navigated += std::wstring(url ? url : L"") + L"\n";
    return S_OK;
}

void* table[80];
fake_browser browser{table};

void fill_table() {
    for (void*& slot : table)
        slot = reinterpret_cast<void*>(&not_implemented);
    table[0] = reinterpret_cast<void*>(&query_interface);
    table[1] = reinterpret_cast<void*>(&add_ref);
    table[2] = reinterpret_cast<void*>(&release);
    table[11] = reinterpret_cast<void*>(&navigate); // after IDispatch and GoBack, GoForward, GoHome, GoSearch
}

} // namespace

extern "C" __declspec(dllexport) BOOL WINAPI AtlAxWinInit() {
    fill_table();
    WNDCLASSW form{};
    form.lpfnWndProc = DefWindowProcW;
    form.hInstance = GetModuleHandleW(nullptr);
    form.lpszClassName = L"AtlAxWin";
    RegisterClassW(&form);
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI AtlAxGetControl(HWND, IUnknown** control) {
    *control = reinterpret_cast<IUnknown*>(&browser);
    return S_OK;
}

extern "C" __declspec(dllexport) const wchar_t* all_navigations() {
    return navigated.c_str();
}
