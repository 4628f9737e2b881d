// A COM enumerator over a fixed list.
#pragma once

#include "common/ui/com_object.h"

#include <algorithm>
#include <vector>

// `hand_out` turns an item into what the caller comes to own, or null when memory has run out.
template <class Interface, class Item, auto hand_out>
class enumerator final : public com_object<Interface> {
    using handed = decltype(hand_out(std::declval<const Item&>()));

public:
    static HRESULT create(std::vector<Item> items, Interface** result, size_t position = 0) {
        if (!result)
            return E_POINTER;
        *result = new (std::nothrow) enumerator(std::move(items), position);
        return *result ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP Next(ULONG wanted, handed* items, ULONG* fetched) override {
        if (!items)
            return E_POINTER;
        ULONG count = 0;
        for (; count < wanted && position_ < items_.size(); ++count, ++position_)
            if (!(items[count] = hand_out(items_[position_])))
                break;
        if (fetched)
            *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG count) override {
        const size_t skipped = std::min<size_t>(count, items_.size() - position_);
        position_ += skipped;
        return skipped == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** copy) override { return create(items_, copy, position_); }

private:
    enumerator(std::vector<Item> items, size_t position) : items_(std::move(items)), position_(position) {}

    std::vector<Item> items_;
    size_t position_;
};
