#include "plugins/encoder/family/use_settings.h"

#include "common/core/config_section.h"
#include "common/core/text.h"

namespace {

constexpr const wchar_t* use_names[] = {L"file", L"record", L"cast"};

} // namespace

use_settings::use_settings(const wchar_t* section_pattern, std::initializer_list<setting_key> keys)
    : pattern_(section_pattern), keys_(keys) {}

std::wstring use_settings::section(writer_use use) const {
    return format_wide(pattern_.c_str(), use_names[int(use)]);
}

std::vector<int> use_settings::read(writer_use use) const {
    const config_section stored(section(use));
    std::vector<int> values;
    for (const setting_key& key : keys_) {
        if (stored.read(key.name).empty())
            stored.write_int(key.name, key.default_value);
        values.push_back(stored.read_int(key.name, key.default_value));
    }
    return values;
}

void use_settings::write(writer_use use, const std::vector<int>& values) const {
    const config_section stored(section(use));
    for (std::size_t i = 0; i < keys_.size() && i < values.size(); ++i)
        stored.write_int(keys_[i].name, values[i]);
}

std::vector<int> use_settings::defaults() const {
    std::vector<int> values;
    for (const setting_key& key : keys_)
        values.push_back(key.default_value);
    return values;
}
