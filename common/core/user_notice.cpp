#include "common/core/user_notice.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace {

// A form feed parts one text from the next: no box text holds one.
constexpr char separator = '\f';

std::atomic<bool> keeps_notices = false;
std::mutex kept_lock;
std::string kept;        // guarded by kept_lock
bool kept_aside = false; // guarded by kept_lock

std::wstring notice_file() {
    return join_path(program_folder(), L"vumo_notice.txt");
}

// Where the words go when the disk of the program's folder is full, as it may be when its saves fail: the user's
// temporary folder, which lies on the system's disk, under a name of this program folder's own.
std::wstring notice_file_aside() {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    const auto hash = static_cast<unsigned>(std::hash<std::wstring>{}(lower_case(program_folder())));
    return std::wstring(folder) + format_wide(L"vumo_notice_%08x.txt", hash);
}

// The texts of a notice file, which is then gone.
std::wstring take_notices(const std::wstring& file) {
    const std::optional<std::string> bytes = read_file(file, 1 << 20);
    if (!bytes)
        return {};
    DeleteFileW(file.c_str());
    return from_utf8(*bytes);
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
    // Whatever else the end of the session cuts short, each text is on disk as soon as it is known. Once the words have
    // gone aside, all of them stay there, so that none is said twice.
    if (!kept_aside && write_file(notice_file(), kept))
        return;
    kept_aside = true;
    if (write_file(notice_file_aside(), kept))
        DeleteFileW(notice_file().c_str());
}

void keep_notices_for_next_start() {
    keeps_notices = true;
}

void tell_what_the_last_session_kept(HWND owner) {
    std::wstring all = take_notices(notice_file());
    if (std::wstring aside = take_notices(notice_file_aside()); !aside.empty())
        all += (all.empty() ? L"" : std::wstring(1, wchar_t(separator))) + aside;
    for (std::size_t begin = 0; begin < all.size();) {
        std::size_t end = all.find(wchar_t(separator), begin);
        if (end == std::wstring::npos)
            end = all.size();
        if (end > begin)
            MessageBoxW(owner, all.substr(begin, end - begin).c_str(), product_name, MB_OK | MB_ICONWARNING);
        begin = end + 1;
    }
}
