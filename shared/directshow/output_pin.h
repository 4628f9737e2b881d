// A pin that pushes samples. It agrees on a type and on one buffer with the pin that it is connected to.
#pragma once

#include "shared/directshow/pin_base.h"

#include <span>

// The far end of a connection. A streaming thread works on a copy, and so needs neither the pin nor its lock.
struct downstream_link {
    // The times are in units of 100 ns.
    HRESULT deliver(std::span<const std::byte> bytes, REFERENCE_TIME start, REFERENCE_TIME stop) const;

    com_ptr<IPin> pin;
    com_ptr<IMemInputPin> input;
    com_ptr<IMemAllocator> allocator;
};

class output_pin : public pin_base {
public:
    STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;

    // Empty while there is no connection. The filter commits the allocator when it starts.
    const downstream_link& link() const { return link_; }

protected:
    output_pin(filter_base& owner, const wchar_t* name) : pin_base(owner, PINDIR_OUTPUT, name) {}
    ~output_pin() = default;

    virtual int buffer_bytes() = 0;

private:
    std::vector<media_type> candidate_types(IPin& receiver);
    HRESULT try_type(IPin& receiver, const AM_MEDIA_TYPE& type);
    HRESULT agree_on_allocator();
    bool use_allocator();
    void drop_connection() override;

    downstream_link link_;
};
