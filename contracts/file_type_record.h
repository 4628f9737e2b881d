// Declares a file type to the open dialogs and to folder scans.
#pragma once

#include "contracts/module.h"

enum class file_type { audio, archive, playlist };

class file_type_record : public component {
public:
    static constexpr GUID kind = make_guid("{0ABE3F86-00C2-4591-BE36-49FF4FDF06D1}");

    virtual file_type get_kind() = 0;
    virtual const wchar_t* get_description() = 0;
    // Patterns joined by ";", as in "*.m3u;*.m3u8".
    virtual const wchar_t* get_mask() = 0;
};

class constant_file_type_record : public static_component<file_type_record> {
public:
    constant_file_type_record(file_type type, const wchar_t* description, const wchar_t* mask)
        : type_(type), description_(description), mask_(mask) {}

    file_type get_kind() override { return type_; }
    const wchar_t* get_description() override { return description_; }
    const wchar_t* get_mask() override { return mask_; }

private:
    file_type type_;
    const wchar_t* description_;
    const wchar_t* mask_;
};

// Constructed from the type, the description and the mask.
using file_type_registrar = static_component_registrar<constant_file_type_record>;
