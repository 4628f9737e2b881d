#include "common/core/ini_text.h"

#include <algorithm>

#include "common/core/byte_reader.h"
#include "common/core/text.h"

namespace {

constexpr std::string_view utf16_bom = "\xFF\xFE";
constexpr char line_break[] = "\r\n";

bool same_name(std::string_view a, std::string_view b) {
    return equal_ignoring_case(trimmed(a), trimmed(b));
}

std::string_view take_line(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find_first_of(line_break));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

std::string on_one_line(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

} // namespace

ini_text::ini_text(std::string bytes) : bytes_(std::move(bytes)) {
    // An editor may have saved the file as UTF-16.
    if (byte_reader in(bytes_); in.skip_magic(utf16_bom)) {
        std::wstring wide;
        while (in.remaining() >= sizeof(wchar_t))
            wide += in.u16_le();
        bytes_ = to_utf8(wide);
    }
}

std::optional<std::string_view> ini_text::get(std::string_view section, std::string_view key) const {
    const auto value = locate(section, key).value;
    return value ? std::optional(trimmed(*value)) : std::nullopt;
}

void ini_text::set(std::string_view section, std::string_view key, std::string_view value) {
    const location found = locate(section, key);
    const std::string entry = on_one_line(key) + '=' + on_one_line(value);
    if (found.value) {
        bytes_.replace(offset_of(*found.value), found.value->size(), on_one_line(value));
    } else if (const auto& last = found.last_line_of_section) {
        bytes_.insert(offset_of(*last) + last->size(), line_break + entry);
    } else {
        if (!bytes_.empty() && !bytes_.ends_with('\n'))
            bytes_ += line_break;
        bytes_ += '[' + on_one_line(section) + ']' + line_break + entry + line_break;
    }
}

ini_text::location ini_text::locate(std::string_view section, std::string_view key) const {
    std::string_view rest = bytes_;
    if (rest.starts_with(utf8_bom))
        rest.remove_prefix(utf8_bom.size());
    location found;
    while (!rest.empty() && !found.value) {
        const std::string_view line = take_line(rest);
        const std::string_view content = trimmed(line);
        const std::size_t equals = line.find('=');
        const bool inside = found.last_line_of_section.has_value();
        if (content.starts_with('[')) {
            if (inside)
                break;
            if (same_name(content.substr(1, content.rfind(']') - 1), section))
                found.last_line_of_section = line;
        } else if (inside && equals != line.npos && !content.starts_with(';')) {
            found.last_line_of_section = line;
            if (same_name(line.substr(0, equals), key))
                found.value = line.substr(equals + 1);
        }
    }
    return found;
}
