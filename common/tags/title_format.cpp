#include "common/core/core.h"

std::wstring core::title_format(const wchar_t* format, const list_info*) {
    return format;
}
