#include "plugins/utility/vumo_iconv/legacy_text.h"

#include "common/core/text.h"
#include "common/core/utf.h"

#include <windows.h>

namespace {

// A double-byte character that the end of the text cuts in two would decode as a stray lead byte.
std::string_view without_cut_character(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (IsDBCSLeadByte(static_cast<BYTE>(bytes[at])) && ++at == bytes.size())
            return bytes.substr(0, bytes.size() - 1);
    return bytes;
}

} // namespace

legacy_text::legacy_text(const char* charset) {
    if (!charset || !*charset)
        return;
    owned_ = std::make_unique<iconv_charset>();
    owned_->set_charset(charset, "UTF-8");
    converter_ = owned_.get();
}

std::wstring legacy_text::decode(std::string_view bytes) const {
    const std::string text(bytes.substr(0, bytes.find('\0')));
    if (utf8_)
        return from_utf8(text);
    if (!converter_)
        return from_ansi(without_cut_character(text));
    // The converter drops a cut sequence of the chosen charset by itself, and knows its lead bytes better.
    stringx converted;
    converter_->convert(text.c_str(), converted);
    return from_utf8(converted.value());
}
