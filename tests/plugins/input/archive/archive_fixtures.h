// Archives for the tests. Each function returns the path of a new file in the temporary folder.
#pragma once

#include "tests/kit/fixtures.h"

using archive_members = std::vector<std::pair<std::wstring, std::wstring>>; // name in the archive, file on disk

// No RAR packer is free, so this writes stored members by hand, in the format's version 5.
// The flaw is "split" (each member goes on in a volume that is missing) or "huge" (each claims to hold 1 TiB).
std::wstring rar_of(const archive_members& members, const char* password = "", const char* flaw = "");
std::wstring zip_of(const archive_members& members, const char* password = "");
