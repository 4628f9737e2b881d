// How inputs and tags tell, by name alone, whether a file is theirs.
#pragma once

#include <string_view>

class stream;

// Whether the ";"-separated list holds the item, in any letter case.
bool is_listed(std::wstring_view list, std::wstring_view item);

enum class addresses { refused, accepted };

// The answer to `accepts_file`: an empty `path` means that of `source`. The extensions are a list such as "mp3;mp2".
bool names_file_of(std::wstring_view extensions, const stream* source, const wchar_t* path,
                   addresses network = addresses::refused);
