#include "common/core/user_notice.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"

#include <atomic>
#include <mutex>

namespace {

// A form feed parts one text from the next: no box text holds one.
constexpr char separator = '\f';

std::atomic<bool> keeps_notices = false;
std::mutex kept_lock;
std::string kept; // guarded by kept_lock

std::wstring notice_file() {
    return join_path(program_folder(), L"vumo_notice.txt");
}

} // namespace

void tell_user(HWND owner, const std::wstring& text, UINT style) {
    if (!keeps_notices) {
        MessageBoxW(owner, text.c_str(), product_name, style);
        return;
    }
    const std::lock_guard lock(kept_lock);
    if (!kept.empty())
        kept += separator;
    kept += to_utf8(text);
    // Whatever else the end of the session cuts short, each text is on disk as soon as it is known.
    (void)write_file(notice_file(), kept);
}

void keep_notices_for_next_start() {
    keeps_notices = true;
}

void tell_what_the_last_session_kept(HWND owner) {
    const std::wstring file = notice_file();
    const std::optional<std::string> bytes = read_file(file, 1 << 20);
    if (!bytes)
        return;
    DeleteFileW(file.c_str());
    const std::wstring all = from_utf8(*bytes);
    for (std::size_t begin = 0; begin < all.size();) {
        std::size_t end = all.find(wchar_t(separator), begin);
        if (end == std::wstring::npos)
            end = all.size();
        if (end > begin)
            MessageBoxW(owner, all.substr(begin, end - begin).c_str(), product_name, MB_OK | MB_ICONWARNING);
        begin = end + 1;
    }
}
