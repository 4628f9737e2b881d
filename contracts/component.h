// The base of everything that one library offers to another.
//
// A kind is an abstract class with a GUID constant named `kind`. Failures cross it as results, never as exceptions.
// A text or record that an operation returns stays the component's, and is valid until its next call or its release.
#pragma once

#include "contracts/guid.h"

#include <memory>

class component {
public:
    virtual const GUID* get_guid() = 0;
    // Gives the component back. Whoever requested one does this once, usually through a component_ptr.
    virtual void release() = 0;

protected:
    ~component() = default;
};

// Base of an implementation that lives as long as its library; every request yields the same object.
template <class Kind>
class static_component : public Kind {
public:
    const GUID* get_guid() final { return &Kind::kind; }
    void release() final {}
};

// Base of an implementation that is made for each request and belongs to the requester.
template <class Kind>
class created_component : public Kind {
public:
    const GUID* get_guid() final { return &Kind::kind; }
    void release() override { delete this; }
    virtual ~created_component() = default;
};

struct component_releaser {
    void operator()(component* given_back) const { given_back->release(); }
};

template <class Kind>
using component_ptr = std::unique_ptr<Kind, component_releaser>;
