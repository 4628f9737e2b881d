#include "shared/decoding/file_names.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/stream.h"

#include <algorithm>

bool is_listed(std::wstring_view list, std::wstring_view item) {
    return std::ranges::any_of(split(list, L';'), [&](auto listed) { return equal_ignoring_case(listed, item); });
}

bool names_file_of(std::wstring_view extensions, const stream* source, const wchar_t* path, addresses network) {
    std::wstring_view name = or_empty(path);
    if (name.empty() && source)
        name = source->path;
    return is_listed(extensions, extension_of(name)) &&
           (network == addresses::accepted || name.find(L"://") == name.npos);
}
