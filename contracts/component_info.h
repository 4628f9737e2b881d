// Describes a library, or one of its components, to the user.
#pragma once

#include "contracts/module.h"

class component_info : public component {
public:
    static constexpr GUID kind = make_guid("{3BE39CE6-89B9-4222-958B-BF6910E5F69F}");

    virtual const wchar_t* get_version() = 0;
    virtual const wchar_t* get_description() = 0;
    virtual const wchar_t* get_name() = 0;
    virtual const wchar_t* get_module_path() = 0;
};

class constant_component_info : public static_component<component_info> {
public:
    constant_component_info(const wchar_t* name, const wchar_t* version, const wchar_t* description)
        : name_(name), version_(version), description_(description) {}

    const wchar_t* get_version() override { return version_; }
    const wchar_t* get_description() override { return description_; }
    const wchar_t* get_name() override { return name_; }
    const wchar_t* get_module_path() override { return ::get_module_path(); }

private:
    const wchar_t* name_;
    const wchar_t* version_;
    const wchar_t* description_;
};

// Constructed from the name, the version and the description.
using component_info_registrar = static_component_registrar<constant_component_info>;
