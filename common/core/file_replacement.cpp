#include "common/core/file_replacement.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <io.h>
#include <mutex>
#include <set>
#include <thread>

#include "common/core/files.h"
#include "common/core/text.h"

namespace {

constexpr std::size_t buffer_size = 64 << 10;
constexpr int move_attempts = 6;
constexpr DWORD move_pause_ms = 20;
constexpr DWORD inherited_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::size_t name_start(std::wstring_view path) {
    return path.find_last_of(L"\\/") + 1;
}

// Short, so that it fits beside the longest name, and the same each time, so that the next save clears away what a
// crash has left.
std::wstring temporary_name_for(std::wstring_view path, const std::wstring& ending) {
    const auto hash = static_cast<unsigned>(std::hash<std::wstring_view>{}(path.substr(name_start(path))));
    return std::wstring(path.substr(0, name_start(path))) + format_wide(L"~%08x.%s", hash, ending);
}

std::wstring temporary_path_for(std::wstring_view path) {
    return temporary_name_for(path, L"tmp");
}

// Unique, since an old file that is still open keeps its name until its last handle closes.
std::wstring retired_path_for(std::wstring_view path) {
    static std::atomic<unsigned> serial;
    return temporary_name_for(path, format_wide(L"%lu.%u.old", GetCurrentProcessId(), ++serial));
}

unique_handle open_exclusively(const std::wstring& path, DWORD disposition) {
    return unique_handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr));
}

// Virus scanners and indexers hold a file for a moment after it has changed.
bool move_patiently(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        const DWORD error = GetLastError();
        if (attempt == move_attempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return false;
        Sleep(move_pause_ms);
    }
}

// A file that is open cannot be overwritten, but it can be renamed, and it vanishes when its last handle closes.
bool move_over_open_file(const std::wstring& from, const std::wstring& to) {
    const std::wstring retired = retired_path_for(to);
    if (!MoveFileW(to.c_str(), retired.c_str()))
        return false;
    if (!move_patiently(from, to)) {
        move_patiently(retired, to);
        return false;
    }
    DeleteFileW(retired.c_str());
    return true;
}

// The targets whose temporary files this process has made and may not yet have taken away, in a list in the user's
// temporary folder: a save that is killed leaves its temporary file beside the target, maybe among the user's music,
// and the next start of the player removes it by this list, and nothing that is not its own. Written through the C
// runtime, so that it takes nothing from the writes that it stands beside; emptied whenever no save is under way.
class save_journal {
public:
    // Never destroyed, since saves may still come from the destructors of other libraries' statics.
    static save_journal& instance() {
        static save_journal* journal = new save_journal;
        return *journal;
    }

    void begun(const std::wstring& target) {
        std::lock_guard hold(lock_);
        ++under_way_;
        if (!file_ && !closed_) {
            closed_ = true;
            file_ = _wfopen(path_of(GetCurrentProcessId()).c_str(), L"wb");
        }
        if (file_ && std::fputs((to_utf8(target) + "\n").c_str(), file_) >= 0)
            std::fflush(file_);
    }

    void ended() {
        std::lock_guard hold(lock_);
        if (--under_way_ == 0 && file_) {
            std::fflush(file_);
            _chsize(_fileno(file_), 0);
            std::rewind(file_);
        }
    }

    // "vumo_saves_PID.lst" in the user's temporary folder.
    static std::wstring path_of(DWORD process) {
        wchar_t folder[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, folder);
        return std::wstring(folder) + format_wide(L"vumo_saves_%lu.lst", process);
    }

    // As the library goes: an empty list goes with it, and later saves are noted no more.
    void close() {
        std::lock_guard hold(lock_);
        closed_ = true;
        if (!file_)
            return;
        std::fclose(std::exchange(file_, nullptr));
        if (under_way_ == 0)
            DeleteFileW(path_of(GetCurrentProcessId()).c_str());
    }

private:
    save_journal() = default;

    std::mutex lock_;
    std::FILE* file_ = nullptr;
    bool closed_ = false; // opened once already, or the library is going
    int under_way_ = 0;
};

struct journal_closer {
    ~journal_closer() { save_journal::instance().close(); }
} closes_the_journal;

// What is left of a commit once its bytes are written.
struct pending_replacement {
    unique_handle file; // the temporary file, still open so that nobody else takes it
    std::wstring temporary_path;
    std::wstring path;
    WIN32_FILE_ATTRIBUTE_DATA old_file{};
    saves_in_background::failure_handler on_failure;
};

// The bytes must be on the disk before the name points to them, or a power cut leaves an empty file.
bool put_in_place(pending_replacement& save) {
    {
        const unique_handle file = std::move(save.file);
        SetFileTime(file.get(), &save.old_file.ftCreationTime, nullptr, nullptr);
        if (!FlushFileBuffers(file.get()))
            return false;
    }
    if (!move_patiently(save.temporary_path, save.path) && !move_over_open_file(save.temporary_path, save.path))
        return false;
    if (save.old_file.dwFileAttributes & inherited_attributes)
        SetFileAttributesW(save.path.c_str(),
                           (save.old_file.dwFileAttributes & inherited_attributes) | FILE_ATTRIBUTE_ARCHIVE);
    return true;
}

// Puts the saves handed to it in place one after the other. A save stays in the queue until it is in place, so that
// whoever waits for its file waits for it. Never destroyed, and its thread never ends: the program's end waits for an
// empty queue first.
class saving_thread {
public:
    static saving_thread& instance() {
        static saving_thread* saving = new saving_thread;
        return *saving;
    }

    void hand_over(pending_replacement save) {
        const std::lock_guard hold(lock_);
        queue_.push_back(std::move(save));
        if (!std::exchange(started_, true))
            std::thread([this] { run(); }).detach();
        changed_.notify_all();
    }

    // Every file when `path` is null.
    void wait_for(const std::wstring* path) {
        std::unique_lock hold(lock_);
        changed_.wait(hold, [&] { return !holds_locked(path); });
    }

    bool holds(const std::wstring* path) {
        const std::lock_guard hold(lock_);
        return holds_locked(path);
    }

private:
    saving_thread() = default;

    bool holds_locked(const std::wstring* path) const {
        return std::ranges::any_of(
            queue_, [&](const pending_replacement& save) { return !path || equal_ignoring_case(save.path, *path); });
    }

    void run() {
        std::unique_lock hold(lock_);
        for (;;) {
            changed_.wait(hold, [&] { return !queue_.empty(); });
            pending_replacement& save = queue_.front(); // a deque keeps it where it is while others are added
            hold.unlock();
            const bool placed = put_in_place(save);
            const DWORD error = placed ? ERROR_SUCCESS : GetLastError();
            if (!placed)
                DeleteFileW(save.temporary_path.c_str());
            save_journal::instance().ended();
            const std::wstring path = save.path;
            const saves_in_background::failure_handler on_failure = std::move(save.on_failure);
            hold.lock();
            queue_.pop_front();
            changed_.notify_all();
            if (!placed && on_failure) {
                hold.unlock();
                on_failure(path, error);
                hold.lock();
            }
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<pending_replacement> queue_;
    bool started_ = false;
};

thread_local const saves_in_background* background_scope = nullptr;
std::atomic<bool> saved_in_background = false;

bool is_running(DWORD process) {
    const unique_handle running(OpenProcess(SYNCHRONIZE, FALSE, process));
    return running && WaitForSingleObject(running.get(), 0) == WAIT_TIMEOUT;
}

} // namespace

void clear_interrupted_saves() {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    WIN32_FIND_DATAW entry;
    const unique_find listing(FindFirstFileW((std::wstring(folder) + L"vumo_saves_*.lst").c_str(), &entry));
    if (!listing)
        return;
    std::vector<std::wstring> journals;
    do {
        const DWORD process = DWORD(std::wcstoul(entry.cFileName + std::wcslen(L"vumo_saves_"), nullptr, 10));
        if (process != GetCurrentProcessId() && !is_running(process))
            journals.push_back(std::wstring(folder) + entry.cFileName);
    } while (FindNextFileW(listing.get(), &entry));
    for (const std::wstring& journal : journals) {
        std::set<std::wstring> targets;
        const std::string lines = read_file(journal).value_or("");
        for (std::string_view line : split(std::string_view(lines), '\n'))
            if (!line.empty())
                targets.insert(from_utf8(line));
        for (const std::wstring& target : targets) {
            DeleteFileW(temporary_path_for(target).c_str());
            restore_interrupted_replacement(target);
        }
        DeleteFileW(journal.c_str());
    }
}

void restore_interrupted_replacement(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    const unique_find listing(FindFirstFileW(temporary_name_for(path, L"*.old").c_str(), &entry));
    if (!listing)
        return;
    const std::wstring folder = path.substr(0, name_start(path));
    do {
        // Only a kill between the two renames leaves no file under the name.
        const std::wstring retired = folder + entry.cFileName;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES || !MoveFileW(retired.c_str(), path.c_str()))
            DeleteFileW(retired.c_str());
    } while (FindNextFileW(listing.get(), &entry));
}

saves_in_background::saves_in_background(failure_handler on_failure)
    : on_failure_(std::move(on_failure)), outer_(background_scope) {
    background_scope = this;
}

saves_in_background::~saves_in_background() {
    background_scope = outer_;
}

void wait_for_background_saves(const std::wstring& path) {
    if (saved_in_background)
        saving_thread::instance().wait_for(&path);
}

bool holds_background_save(const std::wstring& path) {
    return saved_in_background && saving_thread::instance().holds(&path);
}

void finish_background_saves() {
    if (saved_in_background)
        saving_thread::instance().wait_for(nullptr);
}

file_replacement::file_replacement(std::wstring path)
    : path_(std::move(path)), temporary_path_(temporary_path_for(path_)) {
    // The save before may still hold the temporary file.
    wait_for_background_saves(path_);
    if (!path_.empty()) {
        save_journal::instance().begun(path_);
        journaled_ = true;
        file_ = open_exclusively(temporary_path_, CREATE_ALWAYS);
    }
    ok_ = owns_temporary_ = static_cast<bool>(file_);
    if (ok_)
        restore_interrupted_replacement(path_);
}

file_replacement::~file_replacement() {
    file_.reset();
    if (owns_temporary_)
        DeleteFileW(temporary_path_.c_str());
    if (journaled_)
        save_journal::instance().ended();
}

void file_replacement::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > buffer_size)
        flush_buffer();
    if (bytes.size() > buffer_size)
        write_through(bytes);
    else
        buffer_.append(bytes);
}

void file_replacement::write_line(std::string_view line) {
    write(line);
    write("\r\n");
}

const std::wstring& file_replacement::close_temporary() {
    flush_buffer();
    file_.reset();
    return temporary_path_;
}

bool file_replacement::commit() {
    flush_buffer();
    WIN32_FILE_ATTRIBUTE_DATA old_file{};
    GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &old_file);
    const bool replaceable = !(old_file.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    const bool writable = std::exchange(ok_, false) && replaceable;
    if (!writable)
        return false;
    pending_replacement save{.file = file_ ? std::move(file_) : open_exclusively(temporary_path_, OPEN_EXISTING),
                             .temporary_path = temporary_path_,
                             .path = path_,
                             .old_file = old_file};
    if (!save.file)
        return false;
    if (background_scope) {
        save.on_failure = background_scope->on_failure_;
        // The saving thread now owns the temporary file and the journal's note.
        owns_temporary_ = journaled_ = false;
        saved_in_background = true;
        saving_thread::instance().hand_over(std::move(save));
        return true;
    }
    if (!put_in_place(save))
        return false;
    owns_temporary_ = false;
    return true;
}

void file_replacement::write_through(std::string_view bytes) {
    DWORD count = 0;
    ok_ = ok_ && WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
          count == bytes.size();
}

void file_replacement::flush_buffer() {
    if (!buffer_.empty())
        write_through(buffer_);
    buffer_.clear();
}

bool write_file(const std::wstring& path, std::string_view bytes) {
    file_replacement file(path);
    file.write(bytes);
    return file.commit();
}
