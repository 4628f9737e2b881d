// Writes a file as a transaction. The bytes go to a temporary file in the same folder, which `commit` puts in place
// in one step: a failure, a crash or leaving the scope without `commit` leaves the old file. A failed write is
// remembered, so callers check `commit` alone. One thread uses an object at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/core/byte_reader.h"
#include "common/core/handles.h"
#include "common/export.h"

class VUMO_API file_replacement {
public:
    explicit file_replacement(std::wstring path);
    ~file_replacement();

    void write(std::string_view bytes);
    void write(std::span<const std::byte> bytes) { write(text_of(bytes)); }
    void write(const void* data, std::size_t size) { write(std::string_view(static_cast<const char*>(data), size)); }
    // Appends CR LF.
    void write_line(std::string_view line);

    bool ok() const { return ok_; }

    // Closes the temporary file and returns its path, for a library that edits files by name before the commit.
    const std::wstring& close_temporary();

    // Fails when the file is read-only, or held open without FILE_SHARE_DELETE. Whoever holds it open with that flag
    // goes on reading the old bytes.
    [[nodiscard]] bool commit();

private:
    void write_through(std::string_view bytes);
    void flush_buffer();

    std::wstring path_;
    std::wstring temporary_path_;
    unique_handle file_;
    std::string buffer_;
    bool owns_temporary_ = false;
    bool journaled_ = false;
    bool ok_ = false;
};

// While one lives on a thread, the commits made there write the bytes and hand the rest to the saving thread, which
// puts each file on the disk and then in place, in the order of the commits: a window's thread does not wait for the
// disk. `commit` then fails only for what it can tell at once; a later failure leaves the old file and goes to
// `on_failure` on the saving thread, with the target's path and the error; it must not save there itself, since the
// saves after it wait for it, and its library must stay loaded until then, as it does until the program's end has
// waited for the saves. A new replacement of the same file waits for the one before.
class VUMO_API saves_in_background {
public:
    using failure_handler = std::function<void(const std::wstring& path, unsigned long error)>;

    explicit saves_in_background(failure_handler on_failure);
    ~saves_in_background();
    saves_in_background(const saves_in_background&) = delete;
    saves_in_background& operator=(const saves_in_background&) = delete;

private:
    friend class file_replacement;

    failure_handler on_failure_;
    const saves_in_background* outer_;
};

// Waits until the saves of this file that the saving thread holds are in place, for a reader that must see them.
VUMO_API void wait_for_background_saves(const std::wstring& path);
// Whether the saving thread still holds a save of this file: for a window that waits for it while it answers.
VUMO_API bool holds_background_save(const std::wstring& path);
// Waits until every save that the saving thread holds is in place: as the program ends.
VUMO_API void finish_background_saves();

// A file that is held open is replaced by two renames. After a kill between them, this puts the old file back; after
// one later on, it removes what is left of it. Each replacement does it first.
VUMO_API void restore_interrupted_replacement(const std::wstring& path);

// Removes the temporary files that saves of a player that was killed have left, and only those: each save notes its
// target in a list of its process, which a save that ends well leaves empty. Called as the player starts.
VUMO_API void clear_interrupted_saves();

// Replaces the file with `bytes`.
[[nodiscard]] VUMO_API bool write_file(const std::wstring& path, std::string_view bytes);
