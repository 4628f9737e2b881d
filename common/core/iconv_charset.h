// Converts 8-bit text between two character sets, named as GNU libiconv names them. One thread uses an object at a
// time.
#pragma once

#include <string>

#include "common/core/stringx.h"
#include "common/export.h"

class VUMO_API iconv_charset {
public:
    iconv_charset() = default;
    iconv_charset(const iconv_charset&) = delete;
    iconv_charset& operator=(const iconv_charset&) = delete;
    virtual ~iconv_charset();

    // False when libiconv does not know the pair; `convert` then leaves its output alone.
    bool set_charset(const char* from, const char* to);

    // An invalid byte becomes "?"; a sequence that the end of the text cuts short is dropped.
    void convert(const char* text, stringx& out);

private:
    void close();

    void* converter_ = nullptr;
    std::string target_ = "UTF-8";
    std::string source_ = "ISO-8859-1";
};
