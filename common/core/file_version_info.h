// The version resource of a program or library, with the texts of the language that suits the user best.
#pragma once

#include <windows.h>

#include <string>

#include "common/export.h"

class VUMO_API file_version_info {
public:
    virtual ~file_version_info() = default;

    // False, with every value empty or 0, when the file has no version resource.
    bool create(const wchar_t* path);
    bool create(HINSTANCE module);

    // A version reads as the parts 3.2.1.0; any other part is 0.
    WORD get_file_version(int part) const;
    WORD get_product_version(int part) const;
    DWORD get_file_os() const { return fixed_.dwFileOS; }
    DWORD get_file_type() const { return fixed_.dwFileType; }
    DWORD get_file_subtype() const { return fixed_.dwFileSubtype; }
    DWORD get_file_flags() const { return fixed_.dwFileFlags; }
    DWORD get_file_flags_mask() const { return fixed_.dwFileFlagsMask; }

    const wchar_t* get_company_name() const { return company_name_.c_str(); }
    const wchar_t* get_file_description() const { return file_description_.c_str(); }
    const wchar_t* get_file_version() const { return file_version_.c_str(); }
    const wchar_t* get_internal_name() const { return internal_name_.c_str(); }
    const wchar_t* get_legal_copyright() const { return legal_copyright_.c_str(); }
    const wchar_t* get_original_filename() const { return original_filename_.c_str(); }
    const wchar_t* get_product_name() const { return product_name_.c_str(); }
    const wchar_t* get_product_version() const { return product_version_.c_str(); }
    const wchar_t* get_comments() const { return comments_.c_str(); }
    const wchar_t* get_legal_trademarks() const { return legal_trademarks_.c_str(); }
    const wchar_t* get_private_build() const { return private_build_.c_str(); }
    const wchar_t* get_special_build() const { return special_build_.c_str(); }

protected:
    virtual void reset();

    // Finds the entry of a translation table that has `language` or else, with `primary`, its primary language.
    static bool get_translation_id(const void* table, UINT table_bytes, WORD language, DWORD& translation,
                                   bool primary);

private:
    void read_texts(const void* resource);

    VS_FIXEDFILEINFO fixed_{};
    std::wstring company_name_;
    std::wstring file_description_;
    std::wstring file_version_;
    std::wstring internal_name_;
    std::wstring legal_copyright_;
    std::wstring original_filename_;
    std::wstring product_name_;
    std::wstring product_version_;
    std::wstring comments_;
    std::wstring legal_trademarks_;
    std::wstring private_build_;
    std::wstring special_build_;
};
