// Small services that every library needs. None keeps state; those that touch windows belong to the windows' thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "common/core/stringx.h"
#include "common/export.h"

class VUMO_API utility {
public:
    // The shell's CSIDL numbers.
    enum system_folder_t { documents_folder = 5 };

    // Texts, file names and folders (utility_files.cpp).

    // Appends the pieces between delimiters, empty ones too; nothing for an empty text.
    static void string_tokenizer(const wchar_t* text, const wchar_t* delimiter, std::vector<stringx>& out);
    // True for digits only, and for the empty text.
    static bool is_number(const wchar_t* text);
    // "1234567" becomes "1,234,567".
    static stringx make_number_string(const wchar_t* digits);
    // Name and extension are the whole path when nothing follows the last "\" or "."; paths.h is stricter.
    static stringx get_file_name(const wchar_t* path);
    static stringx get_file_extension(const wchar_t* path);
    static stringx get_folder_name(const wchar_t* path);
    // The file name without the characters that Windows forbids in one.
    static stringx check_filename(const wchar_t* path);
    // `path`, with "(1)" put before the extension until it names no existing file.
    static stringx make_file_path(const wchar_t* path);
    // The short form of as much of `path` as exists, in the ANSI code page. Prefer opening by wide path.
    static std::string convert_filename(const wchar_t* path);
    // Appends the files with an extension of `mask` ("mp3;ogg") and sorts all of `out`. Dispatches waiting messages.
    static void find_files(const wchar_t* folder, const wchar_t* mask, std::vector<stringx>& out, bool recursive);
    static void find_files(const wchar_t* folder, const wchar_t* mask, std::vector<std::wstring>& out, bool recursive);
    // Creates the folder and all above it that are missing.
    static bool check_directory(const wchar_t* path);
    static stringx find_system_folder(system_folder_t id);
    // One value of any INI file, through the system's profile functions. Settings go through `config_var`.
    static stringx get_profile_string(const stringx& file, const stringx& section, const stringx& key,
                                      const stringx& default_value, long size);
    static int write_profile_string(const stringx& file, const stringx& section, const stringx& key,
                                    const stringx& value);

    // Windows, messages and processes (utility_system.cpp).

    // Dispatches what waits for `window`, or for the whole thread. WM_QUIT is left for the thread's own loop.
    static void message_pump(HWND window = nullptr);
    // Pumps `passes` times, a millisecond apart, dropping the messages `skip`.
    static void clear_message_queue(int passes, HWND window, UINT skip);
    // The system's interface font, its height given for `text_pixels_per_inch`.
    static const LOGFONTW* get_default_logfont(int* point_size = nullptr);
    // Skins are pixel images, drawn for 96 dots per inch. Text is sized for that whatever the screen's setting, so
    // that it keeps fitting the place that a skin or a dialog template gives it.
    static constexpr int text_pixels_per_inch = USER_DEFAULT_SCREEN_DPI;
    // The width on the screen, in pixels.
    static int get_text_length(const wchar_t* text, const wchar_t* face, unsigned point_size, bool bold);
    // The CF_HDROP block; empty for no paths.
    static std::vector<std::byte> create_drop_files(std::span<const std::wstring> paths);
    // Moves `text` to the top of a combo box's list, which keeps `max` entries, and into its edit field.
    static void recent_list(HWND combo, const wchar_t* text, int max);
    // Ends the first process whose program has this file name, or this full path.
    static bool kill_process(const wchar_t* name);
    // 0 to 2 for Windows 95, 98 and Me; 10 to 13 for NT, 2000, XP and Server 2003; -1 for all others.
    static int get_os_version();

    // Shell associations (utility_associations.cpp). Extensions have no full stop.

    // Removing gives an extension back to its former owner; `remove_type` also deletes the player's file type.
    static void registry_file(const std::vector<stringx>& extensions, bool add, bool remove_type);
    static void registry_folder(bool add);
    static bool registry_file_connected(const wchar_t* extension);
    static bool rgistry_folder_connected();

    // Download (utility_download.cpp) and digest (utility_md5.cpp).

    static constexpr std::size_t max_download_size = 64 << 20;
    // Waits as `download` does (common/core/download.h) until the whole resource is in `data`. An HTTP error status, a
    // body that is cut short, one larger than `size_limit` and a wait given up are failures, and leave `data` empty.
    // `headers` may be null.
    static bool open_url(const wchar_t* url, const wchar_t* headers, std::string& data,
                         std::size_t size_limit = max_download_size);
    // Writes the 16 bytes of the MD5 digest.
    static void md5_encrypt(const unsigned char* input, unsigned length, unsigned char* digest);
};
