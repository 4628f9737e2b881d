/*
 * Offers a fixed list of clipboard formats through COM's IEnumFORMATETC, with one position shared
 * by the calls.
 */
#pragma once

#include <windows.h>

#include <objidl.h>

#include <vector>

#include "common/export.h"
#include "common/ui/com_object.h"

// Walks a copy of a data object's formats.
class VUMO_API enum_format_etc : public com_object<IEnumFORMATETC> {
public:
    enum_format_etc(ULONG count, const FORMATETC* formats);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) override;

private:
    // Cannot wrap below zero, because Next and Skip do not move index_ past the size.
    ULONG remaining() const { return static_cast<ULONG>(formats_.size()) - index_; }

    std::vector<FORMATETC> formats_;
    // The next format to hand out; equal to the size once the list is used up.
    ULONG index_ = 0;
};
