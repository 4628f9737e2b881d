#pragma once

#include <windows.h>

#include <unknwn.h>

// IUnknown for an object with one interface. It is made with `new`, starts with one reference, and deletes itself
// when the last one is released. For objects of one thread.
template <class Interface>
class com_object : public Interface {
public:
    com_object() = default;
    com_object(const com_object&) = delete;
    com_object& operator=(const com_object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        *object = id == __uuidof(IUnknown) || id == __uuidof(Interface) ? static_cast<Interface*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~com_object() = default;

private:
    ULONG references_ = 1;
};
