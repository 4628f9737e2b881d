// Web addresses made from a title format and a track, as the lyrics window and the utility menu build them. The
// track's texts are data: they are percent-encoded, so that no tag can end a query value or add one. Any thread.
#pragma once

#include "contracts/list_info.h"

#include <string>

// The format evaluated for the track, every field value percent-encoded. Folder separators of the path stay, so that
// the file-name functions of the language still find the name.
std::wstring format_address(const std::wstring& format, const list_info& track);
