#include "common/core/settings_table.h"

#include <cwchar>
#include <utility>

namespace {

constexpr int list_length = 10;

std::wstring numbered_key(const wchar_t* pattern, int number) {
    wchar_t key[32];
    std::swprintf(key, 32, pattern, number);
    return key;
}

} // namespace

std::vector<std::wstring> read_list(const config_section& section, const wchar_t* pattern) {
    std::vector<std::wstring> values;
    for (int number = 1; number <= list_length; ++number)
        if (auto value = section.read(numbered_key(pattern, number).c_str()); !value.empty())
            values.push_back(std::move(value));
    return values;
}

void write_list(const config_section& section, const wchar_t* pattern, const std::vector<std::wstring>& values) {
    for (std::size_t index = 0; index < values.size() && index < list_length; ++index)
        section.write(numbered_key(pattern, static_cast<int>(index + 1)).c_str(), values[index]);
}
