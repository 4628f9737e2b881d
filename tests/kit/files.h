// A test's own files. Paths are Windows paths; contents are bytes in a std::string.
// Like all of the kit, these throw when they cannot do their job, which fails the test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A path in the test's temporary folder, which starts empty. The folders that `name` goes through are created.
std::wstring temp_path(std::wstring_view name);
// A path in the temporary folder that no other call yields. `extension` has no dot.
std::wstring unique_temp_path(std::wstring_view extension);
// Creates a folder in the temporary folder.
std::wstring temp_folder(std::wstring_view name);
// Creates a file in the temporary folder.
std::wstring temp_file(std::wstring_view name, std::string_view bytes);

// A path in the test's private program directory, where the test program, its plug-ins and the settings file lie.
std::wstring program_path(std::wstring_view name);
// A path under build/<preset>/ that outlives the test. Its folders are created.
std::wstring build_path(std::wstring_view name);

std::string read_file(const std::wstring& path);
// Creates the folders above the file too.
void write_file(const std::wstring& path, std::string_view bytes);
bool exists(const std::wstring& path);
// Writes "key=value" lines, one after another, into a section of the settings file; the file's other values stay.
void store_settings(std::wstring_view section, std::wstring_view lines);
// The bytes of the program directory's settings file, once this process's settings writer has put its copy there.
std::string settings_file();
// The keys of one section of the program directory's settings file, in the order in which the file holds them.
std::vector<std::string> settings_keys(std::string_view section);
// The sorted names of a folder's files and folders.
std::vector<std::wstring> names_in(const std::wstring& folder);

// `text` with each of `paths` that it shows shortened put back whole. A message that names unread files gives a path of
// more than 100 characters a line of its own, with its middle given up to "…" as far as the box's width needs; a
// temporary path is that long when the checkout lies deep enough.
std::wstring unshortened(std::wstring text, const std::vector<std::wstring>& paths);

// The volume that holds a path, as Windows names it to the user: a drive ("Z:"), or the folder that a disk is mounted
// on, which the checkout itself may be. No closing backslash.
std::wstring volume_of(const std::wstring& path);

// The same file as Linux sees it, in UTF-8.
std::string linux_path(const std::wstring& path);

} // namespace kit
