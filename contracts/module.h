// What every library carries a copy of: its list of components, and what the loader told it about itself.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class host_interface;

// One static object per component. Each goes to the head of its library's list, so lookups see the components of a
// library in the reverse of the order in which its components.cpp defines them.
class component_registrar {
public:
    virtual component* get_component() = 0;
    virtual ~component_registrar() = default;

    component_registrar* next;
    GUID kind;

protected:
    explicit component_registrar(const GUID& kind);
};

// Holds the one object of a static component, constructed from the arguments.
template <class Component>
class static_component_registrar : public component_registrar {
public:
    template <class... Arguments>
    explicit static_component_registrar(Arguments&&... arguments)
        : component_registrar(Component::kind), object_(std::forward<Arguments>(arguments)...) {}

    Component* get_component() override { return &object_; }

private:
    Component object_;
};

// Registers a static component that is defined elsewhere in the library.
template <class Component>
class pointer_component_registrar : public component_registrar {
public:
    explicit pointer_component_registrar(Component* object) : component_registrar(Component::kind), object_(object) {}

    Component* get_component() override { return object_; }

private:
    Component* object_;
};

// Makes a new object for each request.
template <class Component>
class factory_component_registrar : public component_registrar {
public:
    factory_component_registrar() : component_registrar(Component::kind) {}

    Component* get_component() override { return new (std::nothrow) Component; }
};

class component_module {
public:
    virtual component_registrar* get_registrar_list();
};

// The type of "vumo_get_component", the one export of a component library.
using get_component_function = component_module*(host_interface* host, HINSTANCE instance, const wchar_t* path);

// Null or empty until the loader has reached this library: not yet known while its static objects are constructed.
host_interface* get_host_interface();
HINSTANCE get_module_instance();
const wchar_t* get_module_path();
