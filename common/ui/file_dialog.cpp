/*
 * Shows the system's open or save dialog and keeps the chosen paths for the getters. modal loads
 * the stored size and folder, fills an OPENFILENAMEW and lets ask_user show the dialog, after
 * which paths_in splits the answer. Where the skin is available, a hook inside the dialog hands
 * over to file_dialog_skin, which moves the system's controls onto the skin's picture. That object
 * lives on modal's stack and writes the dialog's size through a reference into the stored one,
 * which modal saves at the end.
 */
#include "common/ui/file_dialog.h"

#include <cderr.h>
#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>

#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/shell_dialog_frame.h"
#include "common/ui/shell_dialog_settings.h"
#include "common/ui/window.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_sheets.h"

namespace {

constexpr wchar_t folder_key[] = L"open_file";
// The window property that carries the skin object from WM_INITDIALOG to CDN_INITDONE.
constexpr wchar_t hook_property[] = L"DIALOG_PTR";

// In characters. The larger one holds the names of some 100,000 files.
constexpr size_t room_for_one_file = 32 * 1024;
constexpr size_t room_for_many_files = 4 * 1024 * 1024;

// The ids that dlgs.h gives to the controls of the system's dialog.
constexpr int look_in_box = cmb2;
constexpr int file_name_box = edt1;
constexpr int file_type_box = cmb1;

constexpr shell_dialog_design design{
    .sheet_id = skin_sheet::file_dialog,
    .size = {file_dialog_sheet::design.right, file_dialog_sheet::design.bottom},
    .pieces = {{{{0, 0, 190, 216}, {0, 0, 8, 8}},
                {{189, 0, 192, 216}, {10, 0, 452, 8}},
                {{191, 0, 469, 216}, {461, 0, 469, 8}},
                {{0, 215, 190, 219}, {0, 8, 8, 297}},
                {{189, 215, 192, 219}, {}},
                {{191, 215, 469, 219}, {461, 8, 469, 290}},
                {{0, 218, 190, 310}, {0, 297, 8, 310}},
                {{189, 218, 192, 310}, {8, 302, 451, 310}},
                {{191, 218, 469, 310}, {461, 302, 469, 310}}}},
    .close = file_dialog_sheet::close,
    .ok = file_dialog_sheet::ok,
    .cancel = file_dialog_sheet::cancel,
};

// Lets the toolbar stand on the skin's picture.
class file_dlg_toolbar : public subclass {
public:
    void on_subclass() override {
        change_style(hwnd, 0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
        // Counted downwards, since a deletion moves the later buttons up: with separators at 2 and
        // 3, a rising index would step over the second.
        for (int index = send(TB_BUTTONCOUNT); index-- > 0;)
            if (TBBUTTON button{}; send(TB_GETBUTTON, index, &button) && (button.fsStyle & BTNS_SEP))
                send(TB_DELETEBUTTON, index);
    }

    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message != WM_ERASEBKGND)
            return pass_on(message, wparam, lparam);
        background.draw(reinterpret_cast<HDC>(wparam), 0, 0);
        return 1;
    }

    // The part of the skin's picture that lies under the toolbar, cut out anew by each lay_out.
    dib background;
};

// Moves the controls of the system's dialog onto the skin's picture, and hides those that the picture replaces.
class file_dialog_skin {
public:
    explicit file_dialog_skin(SIZE& size) : size_(size) {}

    bool available() const { return frame_.available(); }

    // An Explorer-style dialog gives its hook a child window, and the dialog proper is that
    // window's parent. The answer 0 leaves the messages to the system's own handling.
    static UINT_PTR CALLBACK hook(HWND window, UINT message, WPARAM, LPARAM lparam) {
        if (message == WM_INITDIALOG) {
            const LPARAM object = reinterpret_cast<const OPENFILENAMEW*>(lparam)->lCustData;
            // Only WM_INITDIALOG brings the record with lCustData, so the pointer is kept on the
            // window. It is taken off again at CDN_INITDONE, and put_on runs once.
            SetPropW(window, hook_property, reinterpret_cast<HANDLE>(object));
        } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_INITDONE) {
            // Any earlier, and the dialog would size itself again afterwards.
            if (auto* object = static_cast<file_dialog_skin*>(RemovePropW(window, hook_property)))
                object->put_on(GetParent(window));
        } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_FOLDERCHANGE) {
            // Every folder gets a new view.
            const HWND view = FindWindowExW(GetParent(window), nullptr, view_class, nullptr);
            if (const HWND files = view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr)
                remove_border(files);
        }
        return 0;
    }

private:
    void put_on(HWND dialog) {
        dialog_ = dialog;
        // Comes before the frame is attached, because lay_out needs the list box and the toolbar
        // that adapt finds.
        for (HWND child : child_windows(dialog))
            adapt(child);
        frame_.attach(dialog, size_, [this](SIZE size) { lay_out(size); });
    }

    void adapt(HWND child) {
        // Sorted by window class. The toolbar with the id ctl1 fails the third test and falls
        // through to the last, where it is hidden together with the labels and buttons; only the
        // folder view itself is left as it is.
        if (has_window_class(child, L"ComboBox") || has_window_class(child, L"Edit"))
            remove_border(child);
        else if (has_window_class(child, L"ListBox"))
            view_placeholder_ = child;
        else if (has_window_class(child, TOOLBARCLASSNAMEW) && GetDlgCtrlID(child) != ctl1)
            toolbar_.init(child);
        else if (!has_window_class(child, view_class))
            ShowWindow(child, SW_HIDE);
    }

    void lay_out(SIZE size) {
        size_ = size;
        // The layout's numbers are drawn for the design's width, and the surplus goes to the
        // stretching parts. In a dialog 40 wider and 310 high, the view is 451 wide and 175 high,
        // while the toolbar keeps its width and moves 40 to the right.
        const int wider = size.cx - design.size.cx;
        const RECT view = rect_at(26, 62, 411 + wider, size.cy - 135);
        // The list box marks the place of the system's view, so both get the same rectangle.
        place_window(view_placeholder_, view);
        place_window(FindWindowExW(dialog_, nullptr, view_class, nullptr), view);
        place_look_in_box(rect_at(107, 30, 218 + wider, 21));
        place_window(GetDlgItem(dialog_, file_name_box), rect_at(103, size.cy - 59, 230 + wider, 16));
        place_combo_box(file_type_box, rect_at(102, size.cy - 35, 233 + wider, 20));

        const RECT tools = rect_at(327 + wider, 30, 142, 24);
        // Cut out before the move, so that an erase which the move sets off already draws the
        // right part.
        toolbar_.background = frame_.picture().copy(tools);
        place_window(toolbar_.hwnd, tools);
        frame_.write(window_text(dialog_), {25, 2, 432 + wider, 22}, true);
    }

    // The system draws a folder's picture in the box only where the box is as tall as the rows of its list. With large
    // screen text the pictures outgrow the box's own height, and the box grows downwards to hold them.
    void place_look_in_box(const RECT& rect) const {
        const HWND box = GetDlgItem(dialog_, look_in_box);
        // Index -1 asks for the height of the box's own field, 0 for that of a row in its list.
        // With 16 and 20, the field is raised to 20; a field already as tall as the rows is left
        // alone.
        const LRESULT own = SendMessageW(box, CB_GETITEMHEIGHT, WPARAM(-1), 0);
        const LRESULT rows = SendMessageW(box, CB_GETITEMHEIGHT, 0, 0);
        if (rows != CB_ERR && rows > own)
            SendMessageW(box, CB_SETITEMHEIGHT, WPARAM(-1), rows);
        place_combo_box(look_in_box, rect);
    }

    // The height given to a combo box is that of its open list.
    void place_combo_box(int id, RECT rect) const {
        constexpr int list_height = 200;
        // A box meant to be 20 high is thus placed with 220.
        rect.bottom += list_height;
        place_window(GetDlgItem(dialog_, id), rect);
    }

    static constexpr wchar_t view_class[] = L"SHELLDLL_DefView";

    // Belongs to modal's stored size and must outlive this object.
    SIZE& size_;
    shell_dialog_frame frame_{design};
    file_dlg_toolbar toolbar_;
    HWND dialog_ = nullptr;
    HWND view_placeholder_ = nullptr;
};

// The system answers with one full path, or with a folder and names: each ended by a zero, and all by another.
std::vector<std::wstring> paths_in(const OPENFILENAMEW& answer) {
    const std::wstring first = answer.lpstrFile;
    // The offset of the first name tells the two forms apart. For C:\music and two names after it,
    // `first` has 8 characters and the offset is 9, past its zero; for C:\music\a.mp3 the offset
    // is also 9, but within the 14 characters.
    const bool several = (answer.Flags & OFN_ALLOWMULTISELECT) && answer.nFileOffset > first.size();
    if (!several)
        return {first};
    std::vector<std::wstring> paths;
    // Starts behind the folder's zero and steps over each name with its zero, until the empty name
    // that closes the list.
    for (const wchar_t* name = answer.lpstrFile + first.size() + 1; *name; name += wcslen(name) + 1)
        paths.push_back(join_path(first, name));
    return paths;
}

// "C:" alone would stand for the drive's current folder.
std::wstring folder_holding(const std::wstring& path) {
    std::wstring folder(folder_of(path));
    return folder.ends_with(L':') ? folder + L'\\' : folder;
}

// Loaded at first use: the library brings the printing system along, which would slow every start.
template <class Function>
Function* common_dialog_function(const char* name) {
    // Not freed, so the function pointers stay valid. Null stands for a missing library or
    // function, which the caller has to test.
    static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
    return library ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

} // namespace

file_dialog::file_dialog(bool open, const wchar_t* default_extension, const wchar_t* file_name, DWORD flags,
                         const wchar_t* filter, HWND parent)
    : open_dialog_(open), default_extension_(or_empty(default_extension)), file_name_(or_empty(file_name)),
      filter_(or_empty(filter)), flags_(flags), parent_(parent) {
    // Turns "Audio|*.mp3|" into the zero-separated pairs that the dialog reads. The two zeros
    // added close the list even where the text lacks its final bars, and give an empty filter a
    // first character, which modal tests.
    std::ranges::replace(filter_, L'|', L'\0');
    filter_.append(2, L'\0');
}

int file_dialog::modal() {
    utility::message_pump();
    stored_dialog_size stored(L"file_width", L"file_height", design.size);
    const std::wstring folder = load_dialog_folder(folder_key);
    // The suggested name is cut to 259 characters, and the resize fills the rest with zeros.
    std::wstring buffer = file_name_.substr(0, MAX_PATH - 1);
    buffer.resize(flags_ & OFN_ALLOWMULTISELECT ? room_for_many_files : room_for_one_file);

    // The short record asks for the dialog without a places bar. A skinned dialog is resized by the skin alone.
    file_dialog_skin look(stored.size);
    const DWORD record_size = look.available() ? OPENFILENAME_SIZE_VERSION_400W : sizeof(OPENFILENAMEW);
    // nMaxFile leaves out the last character, which therefore stays zero. lCustData may point to
    // the local `look`, because the dialog has closed by the time the call returns. The hook
    // counts only where OFN_ENABLEHOOK is set.
    OPENFILENAMEW request{.lStructSize = record_size,
                          .hwndOwner = parent_,
                          .lpstrFilter = filter_.front() ? filter_.c_str() : nullptr,
                          .nFilterIndex = filter_index,
                          .lpstrFile = buffer.data(),
                          .nMaxFile = static_cast<DWORD>(buffer.size() - 1),
                          .lpstrInitialDir = folder.c_str(),
                          .Flags = flags_ | OFN_EXPLORER | (look.available() ? OFN_ENABLEHOOK : OFN_ENABLESIZING),
                          .lpstrDefExt = default_extension_.empty() ? nullptr : default_extension_.c_str(),
                          .lCustData = reinterpret_cast<LPARAM>(&look),
                          .lpfnHook = file_dialog_skin::hook};
    paths_ = ask_user(request) ? paths_in(request) : std::vector<std::wstring>();
    filter_index = request.nFilterIndex;

    // The release of a double click that closed the dialog must not reach the window below.
    utility::clear_message_queue(100, nullptr, WM_LBUTTONUP);

    // Done after a cancel too, so a new size is kept either way.
    stored.save();
    if (paths_.empty())
        return IDCANCEL;
    // Several chosen files share one folder, so the first path stands for them.
    save_dialog_folder(folder_key, folder_holding(paths_.front()));
    return IDOK;
}

bool file_dialog::ask_user(OPENFILENAMEW& request) const {
    const auto show =
        common_dialog_function<decltype(GetOpenFileNameW)>(open_dialog_ ? "GetOpenFileNameW" : "GetSaveFileNameW");
    const auto last_error = common_dialog_function<decltype(CommDlgExtendedError)>("CommDlgExtendedError");
    // To modal this looks like a cancel.
    if (!show || !last_error)
        return false;
    // Two errors lead to another try: a choice too large for the buffer, and a suggested name that
    // the system refuses. A plain cancel reports 0 and ends the loop, as does a refused name when
    // the buffer is already empty, since trying again would change nothing.
    while (!show(&request)) {
        const DWORD error = last_error();
        if (error == FNERR_BUFFERTOOSMALL)
            MessageBoxW(parent_, L"선택한 파일이 너무 많습니다\n나누어서 선택하십시오", product_name, MB_ICONWARNING);
        else if (error != FNERR_INVALIDFILENAME || !*request.lpstrFile)
            return false;
        // After the first error the buffer starts with the size needed instead of a name, and
        // after the second with the refused name; neither may be offered again.
        std::fill_n(request.lpstrFile, request.nMaxFile, L'\0');
    }
    return true;
}

std::wstring file_dialog::get_path() const {
    if (paths_.empty())
        return {};
    return paths_.size() == 1 ? paths_.front() : folder_holding(paths_.front());
}

std::wstring file_dialog::get_file() const {
    return paths_.size() == 1 ? std::wstring(file_name_of(paths_.front())) : std::wstring();
}

std::wstring file_dialog::get_extension() const {
    return std::wstring(extension_of(get_file()));
}

std::wstring file_dialog::get_title() const {
    const std::wstring name = get_file();
    // Only the last dot counts: "a.b.mp3" gives "a.b". Without a dot rfind answers npos, and the
    // whole name is kept.
    return name.substr(0, name.rfind(L'.'));
}

std::wstring file_dialog::get_next_path(position& next) const {
    if (!next)
        return {};
    const std::wstring& path = *next;
    // The position points into paths_, so a new run of modal makes it invalid. It turns null at
    // the last path instead of moving past the end.
    next = next == &paths_.back() ? nullptr : next + 1;
    return path;
}
