// Taking paths and addresses apart, without touching the disk. Views that are returned point into the argument.
#pragma once

#include "common/export.h"

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

// What follows the last backslash or slash.
VUMO_API std::wstring_view file_name_of(std::wstring_view path);
// What precedes the last backslash or slash; empty when there is none.
VUMO_API std::wstring_view folder_of(std::wstring_view path);
// Without the dot; empty when the file name has none.
VUMO_API std::wstring_view extension_of(std::wstring_view path);
// The extensions are given without the dot, and match in any case.
VUMO_API bool has_extension(std::wstring_view path, std::initializer_list<std::wstring_view> extensions);
VUMO_API std::wstring join_path(std::wstring_view folder, std::wstring_view name);
// The file on disk that holds a track: the last part of a "|"-joined container path, or the path itself.
VUMO_API std::wstring_view container_file_of(std::wstring_view path);

// Whether the path begins with http://, mms://, mmsh://, mmst:// or mmsu://, in any case.
VUMO_API bool is_network_address(std::wstring_view path);
// An https:// address, which the player does not open: it speaks no secure protocol.
VUMO_API bool is_secure_address(std::wstring_view path);

// Resolved against the current folder, without "." and "..".
VUMO_API std::wstring full_path(const std::wstring& path);
// Null means the program.
VUMO_API std::wstring module_file_path(HINSTANCE module);
// The folder of the libraries and the settings, without a final backslash.
VUMO_API std::wstring program_folder();
// Where recordings, saved broadcasts and conversions go unless the user chooses: "VuMo Music" in the user's
// documents. Without a documents folder it goes into the user's profile, which as a rule holds the documents and is in
// plain sight, then into the local application data, both the user's own; last into the program folder. Never into
// the root of whatever drive is current.
VUMO_API std::wstring default_media_folder();
