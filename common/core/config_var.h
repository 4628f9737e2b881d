// The settings file "vumo_player.ini" in the program directory, by section and key. Values are stored as UTF-8, which
// the system's profile functions would garble under a double-byte code page, so the file is edited here. Objects are
// cheap and any thread may use them. For reads with a default, see config_section.h.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "common/core/stringx.h"
#include "common/export.h"

class VUMO_API config_var {
public:
    config_var();
    explicit config_var(std::wstring ini_path);
    virtual ~config_var();

    // A missing value reads as the empty text or as zero. Blanks around a text are dropped.
    stringx read(const wchar_t* section, const wchar_t* key) const;
    int read_int(const wchar_t* section, const wchar_t* key) const;
    double read_float(const wchar_t* section, const wchar_t* key) const;
    // As `read` for each key, from one look at the file: for lists of hundreds of numbered keys.
    std::vector<stringx> read_each(const wchar_t* section, std::span<const std::wstring> keys) const;

    // A write that fails leaves the file as it was, returns false and is remembered until the same key is written;
    // see `unsaved_settings_files`. Line breaks in a text become spaces.
    bool write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;
    bool write_int(const wchar_t* section, const wchar_t* key, int value) const;
    bool write_float(const wchar_t* section, const wchar_t* key, double value) const;

private:
    std::wstring ini_path_;
};

// While one lives on a thread, that thread's reads take the file as it was at the first of them, looking at it once:
// a table of settings loads from one moment of the file. This process's own writes are still seen at once.
class VUMO_API config_read_burst {
public:
    config_read_burst();
    ~config_read_burst();
    config_read_burst(const config_read_burst&) = delete;
    config_read_burst& operator=(const config_read_burst&) = delete;
};

// While one lives on a thread, that thread's writes are kept in memory, where its reads see them, and each settings
// file that they change is rewritten once, as the outermost burst ends: a page of settings applied flushes the file
// once, not once for each value. The file then holds what the writes one by one would have left, with what another
// program wrote meanwhile; a write that fails then is remembered as one that fails at once. A write within the burst
// returns true.
class VUMO_API config_write_burst {
public:
    config_write_burst();
    ~config_write_burst();
    config_write_burst(const config_write_burst&) = delete;
    config_write_burst& operator=(const config_write_burst&) = delete;
};

// From now on this process's writes hand each settings file's new bytes to a writer of that file, a thread that
// writes, flushes and renames it, so that the thread that changed a setting, a window's, does not wait for the disk.
// Reads here see the writes at once; a newer copy that comes while an older one waits takes its place. A write that
// fails there is remembered as one that fails at once. For the player, as it starts.
VUMO_API void write_settings_in_background();
// Waits until the writers have put every copy handed to them so far on the disk, or until `patience` has passed: false
// then. Later writes still go to the writers. For a reader of the file itself, which would otherwise see it as it was.
VUMO_API bool wait_for_settings_writes(std::chrono::milliseconds patience);
// As `wait_for_settings_writes`, but later writes are made at once again, behind any copy still on its way. As the
// program ends, before it names the unsaved settings files.
VUMO_API bool finish_settings_writes(std::chrono::milliseconds patience);

// The settings files that lack a value which this process failed to write, or whose last copy is not yet on the disk,
// as full paths. The program names them as it ends, so that a change that a full or read-only disk kept out of the
// file is not lost unsaid.
VUMO_API std::vector<std::wstring> unsaved_settings_files();
