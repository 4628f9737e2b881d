// Turns the 8-bit texts of tags and cue sheets into UTF-16: from the charset that the user chose when there is a
// converter, from the system's code page otherwise. One thread uses an object at a time.
#pragma once

#include "common/core/iconv_charset.h"

#include <memory>
#include <string>
#include <string_view>

class legacy_text {
public:
    // Without a charset name, texts are read in the system's code page.
    explicit legacy_text(const char* charset);
    // Borrows the converter, which may be null.
    explicit legacy_text(iconv_charset* converter) : converter_(converter) {}
    // Texts that are known to be UTF-8.
    static legacy_text utf8() {
        legacy_text text(static_cast<iconv_charset*>(nullptr));
        text.utf8_ = true;
        return text;
    }

    std::wstring decode(std::string_view bytes) const;

private:
    std::unique_ptr<iconv_charset> owned_;
    iconv_charset* converter_ = nullptr;
    bool utf8_ = false;
};
