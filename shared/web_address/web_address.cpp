#include "shared/web_address/web_address.h"

#include "common/core/core.h"
#include "common/core/text.h"

std::wstring percent_encoded(const std::wstring& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::wstring encoded;
    for (unsigned char byte : to_utf8(text)) {
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += wchar_t(byte);
        } else {
            encoded += L'%';
            encoded += wchar_t(digits[byte >> 4]);
            encoded += wchar_t(digits[byte & 15]);
        }
    }
    return encoded;
}

std::wstring format_address(const std::wstring& format, const list_info& track) {
    list_info encoded = track;
    for (std::wstring* text :
         {&encoded.display, &encoded.artist, &encoded.title, &encoded.album, &encoded.date, &encoded.genre})
        *text = percent_encoded(*text);
    const std::vector<std::wstring_view> parts = split(std::wstring_view(track.path), L'\\');
    encoded.path.clear();
    for (std::size_t index = 0; index < parts.size(); ++index)
        encoded.path += (index ? L"\\" : L"") + percent_encoded(std::wstring(parts[index]));
    return core::title_format(format.c_str(), &encoded);
}
