/*
 * Copying packs the data into a global memory block and hands that to the clipboard; reading
 * passes the clipboard's own block to the parser that drag and drop uses. A scoped object opens
 * and closes the clipboard in both directions.
 */
#include "common/ui/clipboard.h"

#include <cstring>

#include "common/core/handles.h"
#include "common/core/utility.h"
#include "common/ui/drop_target.h"

namespace {

class open_clipboard {
public:
    explicit open_clipboard(HWND owner) : open_(OpenClipboard(owner)) {}
    open_clipboard(const open_clipboard&) = delete;
    open_clipboard& operator=(const open_clipboard&) = delete;
    ~open_clipboard() {
        if (open_)
            CloseClipboard();
    }

    explicit operator bool() const { return open_; }

private:
    bool open_;
};

bool put_on_clipboard(HWND owner, UINT format, std::span<const std::byte> bytes) {
    unique_global block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    // Empty input leaves `memory` null, so the function fails before the clipboard's old content
    // is touched.
    void* memory = bytes.empty() ? nullptr : GlobalLock(block.get());
    if (!memory)
        return false;
    std::memcpy(memory, bytes.data(), bytes.size());
    GlobalUnlock(block.get());

    const open_clipboard clipboard(owner);
    // Emptying comes first because it also makes `owner` the clipboard's owner. After a failure
    // `block` still frees the memory.
    if (!clipboard || !EmptyClipboard() || !SetClipboardData(format, block.get()))
        return false;
    // The clipboard owns a block that it accepts.
    static_cast<void>(block.release());
    return true;
}

} // namespace

bool copy_files_to_clipboard(HWND owner, std::span<const std::wstring> paths) {
    return put_on_clipboard(owner, CF_HDROP, utility::create_drop_files(paths));
}

bool copy_text_to_clipboard(HWND owner, const std::wstring& text) {
    // The extra character is the terminating null that the format requires: "ab" becomes 3
    // characters, 6 bytes.
    return put_on_clipboard(owner, CF_UNICODETEXT, std::as_bytes(std::span(text.c_str(), text.size() + 1)));
}

std::vector<std::wstring> files_on_clipboard(HWND owner) {
    const open_clipboard clipboard(owner);
    STGMEDIUM medium{.tymed = TYMED_HGLOBAL};
    // The clipboard keeps this handle, so it is not freed here and is read only while `clipboard`
    // is open.
    medium.hGlobal = clipboard ? GetClipboardData(CF_HDROP) : nullptr;
    std::vector<std::wstring> files;
    std::vector<list_info*> no_tracks;
    if (medium.hGlobal)
        drop_target::drop_list(CF_HDROP, medium, files, no_tracks);
    return files;
}
