/*
 * Lets the user choose a folder in the system's SHBrowseForFolderW dialog. modal loads the stored
 * size and last folder, runs one browser object and saves what came of it. The shell's callback
 * steers the browser: at the start it puts on the skin or, without one, adds a plain check box
 * where subfolders are offered, and later it follows the tree's selection. The skin also has a
 * line for a typed path, which is checked at OK and goes before the tree's choice.
 */
#include "common/ui/folder_dialog.h"

#include <shlobj.h>

#include <memory>

#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/shell_dialog_frame.h"
#include "common/ui/shell_dialog_settings.h"
#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_sheets.h"

namespace {

constexpr wchar_t folder_key[] = L"open_folder";
constexpr wchar_t prompt[] = L"폴더를 선택하세요";
constexpr wchar_t subfolder_label[] = L"하위 폴더 포함";

constexpr shell_dialog_design design{
    .sheet_id = skin_sheet::folder_dialog,
    .size = {folder_dialog_sheet::design.right, folder_dialog_sheet::design.bottom},
    .pieces = {{{{0, 0, 149, 194}, {0, 0, 8, 8}},
                {{148, 0, 156, 194}, {10, 0, 340, 8}},
                {{156, 0, 349, 194}, {340, 0, 348, 8}},
                {{0, 194, 148, 206}, {0, 8, 8, 271}},
                {{148, 194, 156, 206}, {}},
                {{156, 194, 349, 206}, {340, 8, 348, 271}},
                {{0, 206, 148, 280}, {0, 271, 8, 280}},
                {{148, 206, 156, 280}, {8, 271, 340, 280}},
                {{156, 206, 349, 280}, {340, 271, 349, 280}}}},
    .close = folder_dialog_sheet::close,
    .ok = folder_dialog_sheet::ok,
    .cancel = folder_dialog_sheet::cancel,
};

// Empty for a folder that is not in the file system.
std::wstring path_of(LPCITEMIDLIST folder) {
    // Left uninitialised, so it is read only when the call has succeeded.
    wchar_t path[MAX_PATH];
    return folder && SHGetPathFromIDListW(folder, path) ? path : L"";
}

HWND add_child(HWND parent, const wchar_t* class_name, const wchar_t* text, DWORD style) {
    // Made without a size or an id: the layout places it later, and commands are told apart by
    // window handle.
    const HWND child = CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent, nullptr,
                                       nullptr, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

// Keeps a flag at the state of a check box, however the user changes it.
class flag_box : public subclass {
public:
    explicit flag_box(bool& flag) : flag_(flag) {}

    void on_subclass() override { send(BM_SETCHECK, flag_ ? BST_CHECKED : BST_UNCHECKED); }

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        // The last moment at which the box can still be asked. The flag therefore follows the box
        // after a cancel as well.
        if (message == WM_DESTROY)
            flag_ = send(BM_GETCHECK) == BST_CHECKED;
        return pass_on(message, wparam, lparam);
    }

private:
    // Must outlive the dialog's window, since it is written while that is destroyed.
    bool& flag_;
};

// One run of the system's browser.
class browser {
public:
    browser(SIZE& size, bool offers_subfolders, bool& include_subfolders)
        : size_(size), offers_subfolders_(offers_subfolders), check_box_(include_subfolders) {}

    std::wstring choose(HWND parent, const std::wstring& start_folder) {
        start_folder_ = start_folder;
        BROWSEINFOW request{.hwndOwner = parent,
                            .lpszTitle = prompt,
                            .ulFlags = BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON,
                            .lpfn = callback,
                            .lParam = reinterpret_cast<LPARAM>(this)};
        // The id list comes from the shell's allocator, which CoTaskMemFree serves. It is null
        // after a cancel, and path_of turns that into an empty path.
        const std::unique_ptr<ITEMIDLIST, decltype(&CoTaskMemFree)> choice(SHBrowseForFolderW(&request), CoTaskMemFree);
        // The typed folder goes first, because the tree may have been unable to follow it.
        return typed_folder_.empty() ? path_of(choice.get()) : typed_folder_;
    }

private:
    static int CALLBACK callback(HWND window, UINT event, LPARAM lparam, LPARAM data) {
        // The shell passes lParam of the request back with each event.
        auto& self = *reinterpret_cast<browser*>(data);
        if (event == BFFM_INITIALIZED)
            self.on_initialized(window);
        else if (event == BFFM_SELCHANGED)
            self.on_selection(path_of(reinterpret_cast<LPCITEMIDLIST>(lparam)));
        return 0;
    }

    void on_initialized(HWND window) {
        window_ = window;
        if (frame_.available())
            put_on_skin();
        else if (offers_subfolders_)
            add_plain_check_box();
        // Sent last, because the new selection is reported through on_selection, which fills the
        // path line and switches OK. TRUE says that a path is passed, not an id list.
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start_folder_.c_str()));
    }

    void on_selection(const std::wstring& path) {
        // Kept so that accept_typed_path can tell the user's text from what the tree has put into
        // the line.
        selected_ = path;
        frame_.enable_ok(!path.empty());
        if (path_edit_)
            SetWindowTextW(path_edit_, path.c_str());
    }

    void add_plain_check_box() {
        check_box_.init(add_child(window_, WC_BUTTONW, subfolder_label, BS_AUTOCHECKBOX | WS_TABSTOP));
        const RECT tree = child_rect_of(find_tree());
        const RECT ok = child_rect_of(GetDlgItem(window_, IDOK));
        // Fills the row of the OK button from the tree's left edge up to the button: with the tree
        // at 20 and the button at 200, the box is 180 wide.
        place_window(check_box_.hwnd, {tree.left, ok.top, ok.left, ok.bottom});
    }

    void put_on_skin() {
        const HWND tree = find_tree();
        // Runs before the path line and the check box are added, or it would hide them too.
        for (HWND child : child_windows(window_))
            if (child != tree)
                ShowWindow(child, SW_HIDE);
        remove_border(tree);
        give_tree_buttons_room(tree);
        path_edit_ = add_child(window_, WC_EDITW, L"", ES_AUTOHSCROLL);
        if (offers_subfolders_)
            check_box_.init(add_child(window_, WC_BUTTONW, L"", BS_AUTOCHECKBOX | BS_FLAT | WS_TABSTOP));

        const RECT own = screen_rect_of(window_);
        // modal gives no default size, so zeros mean that none is stored, and the dialog keeps the
        // size that the system gave it.
        const bool has_stored_size = size_.cx != 0 && size_.cy != 0;
        frame_.attach(window_, has_stored_size ? size_ : SIZE{width_of(own), height_of(own)},
                      [this](SIZE size) { lay_out(size); });
        // lay_out puts the tree's corner at (23, 66), so this pixel shows the colour that the tree
        // covers.
        SendMessageW(tree, TVM_SETBKCOLOR, 0, frame_.picture().get_pixel(23, 67));
        // Stays off until a selection or typed text brings a path.
        frame_.enable_ok(false);
        frame_.screen_commands([this](WORD id, WORD code, HWND from) { return screen_command(id, code, from); });
    }

    // A path typed into the line wins over the tree's selection, once it names a folder.
    bool screen_command(WORD id, WORD code, HWND from) {
        if (id == IDOK && from != path_edit_)
            return accept_typed_path();
        // Any text switches OK on; whether it names a folder is looked up only when OK is pressed.
        if (code == EN_CHANGE && from == path_edit_)
            frame_.enable_ok(!typed_path().empty());
        return true;
    }

    bool accept_typed_path() {
        const std::wstring typed = typed_path();
        // A path accepted earlier must not win over a later choice in the tree.
        typed_folder_.clear();
        // An empty line refuses OK. Text equal to the selection is let through with typed_folder_
        // left empty, so choose answers with the tree's folder.
        if (typed.empty() || typed == selected_)
            return !typed.empty();
        const DWORD attributes = GetFileAttributesW(typed.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            typed_folder_ = typed;
            // The browser hands over its own selection, so it is moved to the typed folder as well where it can be.
            SendMessageW(window_, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
            return true;
        }
        const std::wstring message = L"폴더를 찾을 수 없습니다\n" + typed;
        MessageBoxW(window_, message.c_str(), product_name, MB_ICONWARNING);
        SetFocus(path_edit_);
        return false;
    }

    // Without the separator that may end it, unless it is a drive's root.
    std::wstring typed_path() const {
        std::wstring typed(trimmed(window_text(path_edit_)));
        // "D:\music\" becomes "D:\music", while "C:\" has only three characters and keeps its
        // separator.
        while (typed.size() > 3 && (typed.back() == L'\\' || typed.back() == L'/'))
            typed.pop_back();
        return typed;
    }

    void lay_out(SIZE size) {
        // Written through to the size that modal saves.
        size_ = size;
        // Given by its edges, unlike the line below, which has a width and height. In a dialog of
        // 400 by 300 the tree spans 23 to 370 and 66 to 252, and the path line is 259 wide, from
        // 108 to 367.
        place_window(find_tree(), {23, 66, size.cx - 30, size.cy - 48});
        place_window(path_edit_, rect_at(108, 32, size.cx - 141, 15));
        frame_.write(prompt, {25, 2, 305, 22}, true);
        if (offers_subfolders_) {
            place_window(check_box_.hwnd, rect_at(19, size.cy - 28, 13, 13));
            frame_.write(subfolder_label, {39, size.cy - 30, 164, size.cy - 13}, false);
        }
    }

    HWND find_tree() const { return FindWindowExW(window_, nullptr, WC_TREEVIEWW, nullptr); }

    SIZE& size_;
    bool offers_subfolders_;
    flag_box check_box_;
    shell_dialog_frame frame_{design};
    std::wstring start_folder_;
    std::wstring selected_;
    std::wstring typed_folder_;
    HWND window_ = nullptr;
    HWND path_edit_ = nullptr;
};

} // namespace

int folder_dialog::modal(HWND parent) {
    utility::message_pump();
    stored_dialog_size stored(L"folder_width", L"folder_height", {});
    // The browser works on references to the stored size and the subfolder flag, so both are up to
    // date when it returns.
    selected_folder_ =
        browser(stored.size, show_subfolder_check, include_subfolders_).choose(parent, load_dialog_folder(folder_key));
    // The size is saved even after a cancel, but the folder below only after a choice.
    stored.save();
    if (selected_folder_.empty())
        return IDCANCEL;
    save_dialog_folder(folder_key, selected_folder_);
    return IDOK;
}
