#include "shared/web_address/web_address.h"

#include "common/core/core.h"
#include "common/core/text.h"

std::wstring format_address(const std::wstring& format, const list_info& track) {
    list_info encoded = track;
    for (std::wstring* text :
         {&encoded.display, &encoded.artist, &encoded.title, &encoded.album, &encoded.date, &encoded.genre})
        *text = percent_encoded(to_utf8(*text));
    const std::vector<std::wstring_view> parts = split(std::wstring_view(track.path), L'\\');
    encoded.path.clear();
    for (std::size_t index = 0; index < parts.size(); ++index)
        encoded.path += (index ? L"\\" : L"") + percent_encoded(to_utf8(parts[index]));
    return core::title_format(format.c_str(), &encoded);
}
