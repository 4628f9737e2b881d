/*
 * Maps a short list of named integers to a config section for each use. The constructor gives each
 * key the next place in use_values, and this place ties together its row, its default and its
 * position in the vectors that read and write exchange. Reordering the keys therefore changes what
 * callers' indices mean.
 */
#include "plugins/encoder/family/use_settings.h"

#include "common/core/config_section.h"
#include "common/core/text.h"

#include <stdexcept>
#include <utility>

namespace {

// Indexed by the value of writer_use, so the order must follow the enumeration.
constexpr const wchar_t* use_names[] = {L"file", L"record", L"cast"};

using number_row = setting_row<use_values>;

// A row needs its place at compile time, while keys are counted at run time. The table make_row
// bridges this with one function per place: the third key uses row_at<2>.
template <std::size_t index>
number_row row_at(const setting_key& key) {
    return number_row::at<&use_values::numbers, index>(key.name, key.default_value);
}

template <std::size_t... index>
constexpr auto row_makers(std::index_sequence<index...>) {
    return std::array{&row_at<index>...};
}

// The row of the key at each place.
constexpr auto make_row = row_makers(std::make_index_sequence<use_values::most>());

} // namespace

use_settings::use_settings(const wchar_t* section_pattern, std::initializer_list<setting_key> keys)
    : pattern_(section_pattern) {
    if (keys.size() > use_values::most)
        throw std::length_error("too many keys for an encoder's settings");
    for (const setting_key& key : keys) {
        // rows_.size() is the new key's place until push_back, so the default must be stored
        // first.
        defaults_.numbers[rows_.size()] = key.default_value;
        rows_.push_back(make_row[rows_.size()](key));
    }
}

std::wstring use_settings::section(writer_use use) const {
    // The use is not checked here; callers must pass a valid one.
    return format_wide(pattern_.c_str(), use_names[int(use)]);
}

std::vector<int> use_settings::read(writer_use use) const {
    const config_write_burst burst;
    const config_section stored(section(use));
    for (const number_row& row : rows_)
        if (!stored.has(row.key))
            save_setting(stored, row, defaults_);
    use_values values;
    for (const number_row& row : rows_) {
        const number_row one[] = {row};
        load_settings(stored, one, values);
    }
    return {values.numbers.begin(), values.numbers.begin() + rows_.size()};
}

void use_settings::write(writer_use use, const std::vector<int>& values) const {
    const config_write_burst burst;
    const config_section stored(section(use));
    use_values written;
    // A shorter vector leaves the later keys as stored, and surplus values are ignored.
    for (std::size_t index = 0; index < rows_.size() && index < values.size(); ++index) {
        written.numbers[index] = values[index];
        save_setting(stored, rows_[index], written);
    }
}

std::vector<int> use_settings::defaults() const {
    return {defaults_.numbers.begin(), defaults_.numbers.begin() + rows_.size()};
}
