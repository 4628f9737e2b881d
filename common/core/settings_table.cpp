#include "common/core/settings_table.h"

#include "common/core/text.h"

#include <utility>

namespace {

std::wstring key_at(const numbered_keys& keys, int index) {
    return format_wide(keys.pattern.c_str(), keys.first + index);
}

} // namespace

std::vector<std::wstring> read_list(const config_section& section, const numbered_keys& keys) {
    std::vector<std::wstring> values;
    for (int index = 0; index < keys.count; ++index)
        if (auto value = section.read(key_at(keys, index).c_str()); !value.empty())
            values.push_back(std::move(value));
    return values;
}

void write_list(const config_section& section, const numbered_keys& keys, const std::vector<std::wstring>& values) {
    int written = 0;
    for (const std::wstring& value : values)
        if (!value.empty() && written < keys.count)
            section.write(key_at(keys, written++).c_str(), value);
    for (; written < keys.count; ++written)
        if (const std::wstring key = key_at(keys, written); section.has(key.c_str()))
            section.write(key.c_str(), L"");
}
