#include "common/ui/dialog.h"

#include <unordered_map>
#include <vector>

#include "common/core/core.h"
#include "common/core/utility.h"
#include "common/ui/dialog_template.h"
#include "common/ui/form.h"
#include "common/ui/modal_windows.h"
#include "common/ui/resource.h"

namespace {

// Never destroyed, because static dialogs may outlive any other static object.
std::unordered_map<HWND, dialog*>& dialogs_by_window() {
    static auto* dialogs = new std::unordered_map<HWND, dialog*>;
    return *dialogs;
}

// A window with a title bar, and no icon of its own, shows the program's.
void give_program_icon(HWND window) {
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION ||
        SendMessageW(window, WM_GETICON, ICON_BIG, 0))
        return;
    for (const auto& [kind, size] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
        const int pixels = GetSystemMetrics(size);
        const HANDLE icon =
            LoadImageW(this_library(), MAKEINTRESOURCEW(IDI_WINDOW), IMAGE_ICON, pixels, pixels, LR_SHARED);
        SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

bool unlist(dialog* object) {
    return std::erase(*core::get_dlglist(), object) != 0;
}

// Looks the object up afresh: it may have deleted itself, or opened another window, while it handled WM_NCDESTROY.
void forget(HWND window) {
    auto entry = dialogs_by_window().extract(window);
    if (entry && entry.mapped()->hwnd == window)
        entry.mapped()->hwnd = nullptr;
}

} // namespace

dialog::~dialog() {
    if (!hwnd)
        return;
    dialogs_by_window().erase(hwnd);
    const bool destruction_has_begun = !unlist(this);
    if (!destruction_has_begun)
        DestroyWindow(hwnd);
}

bool dialog::create(unsigned template_id, HWND parent) {
    const HINSTANCE module = core::get_instance();
    utility::message_pump(nullptr);
    return create_window(module, template_id, parent);
}

int dialog::modal(unsigned template_id, HWND parent) {
    const HINSTANCE module = core::get_instance();
    utility::message_pump(nullptr);
    const auto param = reinterpret_cast<LPARAM>(this);
    if (const std::vector<std::byte> resized = template_for_screen(module, template_id); !resized.empty())
        return static_cast<int>(DialogBoxIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(resized.data()),
                                                        parent, dlgproc, param));
    return static_cast<int>(DialogBoxParamW(module, MAKEINTRESOURCEW(template_id), parent, dlgproc, param));
}

bool dialog::pretranslate_message(MSG*) {
    return false;
}

bool dialog::create_window(HINSTANCE module, unsigned template_id, HWND parent) {
    const auto param = reinterpret_cast<LPARAM>(this);
    const modeless_creation modeless;
    if (const std::vector<std::byte> resized = template_for_screen(module, template_id); !resized.empty())
        return CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(resized.data()), parent, dlgproc,
                                          param);
    return CreateDialogParamW(module, MAKEINTRESOURCEW(template_id), parent, dlgproc, param);
}

LRESULT dialog::answer(LRESULT value) const {
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, value);
    return TRUE;
}

INT_PTR CALLBACK dialog::dlgproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* created = reinterpret_cast<dialog*>(lparam);
        created->hwnd = window;
        core::get_dlglist()->push_back(created);
        dialogs_by_window()[window] = created;
    }
    const auto entry = dialogs_by_window().find(window);
    if (entry == dialogs_by_window().end())
        return FALSE;

    dialog* object = entry->second;
    if (message == WM_DESTROY)
        unlist(object);
    const LRESULT result = object->dialog_proc(message, wparam, lparam);
    if (message == WM_INITDIALOG && IsWindow(window))
        give_program_icon(window);
    if (message == WM_NCDESTROY)
        forget(window);
    return result;
}
