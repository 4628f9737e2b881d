// Between the paths of tracks and what a playlist file holds for them.
#pragma once

#include <string>
#include <string_view>

// Neither an address, nor a path that names its drive or begins with a backslash.
bool is_relative_path(std::wstring_view path);

// Puts the folder before a relative path, or before the relative file of a "|"-joined one. Keeps "..".
std::wstring resolve_path(std::wstring_view folder, std::wstring_view path);

// The path as seen from a folder on the same drive or share. Any other path, an address or a "|"-joined path stays.
std::wstring make_relative_path(std::wstring_view folder, std::wstring_view path);

// "file:///C:/a%20b.mp3" and "file://localhost/C:/a%20b.mp3" are "C:\a b.mp3", "file://server/music/a.mp3" is
// "\\server\music\a.mp3"; the escapes are of UTF-8 bytes. Any other text is returned as it is.
std::wstring local_path_of(std::wstring_view text);
