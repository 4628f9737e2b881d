/*
 * Steps through the formats with index_, which Next and Skip advance and Reset sets back to the
 * start.
 */
#include "common/ui/enum_format_etc.h"

#include <algorithm>

enum_format_etc::enum_format_etc(ULONG count, const FORMATETC* formats) : formats_(formats, formats + count) {}

HRESULT enum_format_etc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
    if (fetched)
        *fetched = 0;
    // `fetched` may be null only when at most one format is asked for; otherwise the caller could
    // not learn how many came.
    if (!formats || (!fetched && count > 1) || remaining() == 0)
        return S_FALSE;
    const ULONG copied = std::min(count, remaining());
    std::copy_n(formats_.begin() + index_, copied, formats);
    index_ += copied;
    if (fetched)
        *fetched = copied;
    return S_OK;
}

HRESULT enum_format_etc::Skip(ULONG count) {
    if (count >= remaining())
        return S_FALSE;
    index_ += count;
    return S_OK;
}

HRESULT enum_format_etc::Reset() {
    index_ = 0;
    return S_OK;
}

HRESULT enum_format_etc::Clone(IEnumFORMATETC** clone) {
    // The clone has its own copy of the formats and goes on from the same place.
    auto* copy = new enum_format_etc(static_cast<ULONG>(formats_.size()), formats_.data());
    copy->index_ = index_;
    *clone = copy;
    return S_OK;
}
