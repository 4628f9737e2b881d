// The settings of an encoder library, one record for each use (file, record, cast), in sections such as
// "mp2 file encoder". Shared by the library's writers and pages; writers read them only when they open.
#pragma once

#include "common/core/settings_table.h"
#include "contracts/writer.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

struct setting_key {
    const wchar_t* name;
    int default_value;
};

// The numbers of one use, in the order of its keys.
struct use_values {
    static constexpr std::size_t most = 12;
    std::array<int, most> numbers{};
};

class use_settings {
public:
    // `section_pattern` has one "%s", for "file", "record" or "cast". At most use_values::most keys.
    use_settings(const wchar_t* section_pattern, std::initializer_list<setting_key> keys);

    // The values of the use, in the order of the keys. A missing key is first written with its default, so that after
    // the first read every key stands in the file.
    std::vector<int> read(writer_use use) const;
    void write(writer_use use, const std::vector<int>& values) const;
    std::vector<int> defaults() const;
    std::wstring section(writer_use use) const;

private:
    std::wstring pattern_;
    std::vector<setting_row<use_values>> rows_;
    use_values defaults_;
};

// False for a value that the contract's enumeration does not name.
constexpr bool is_writer_use(writer_use use) {
    return use == writer_use::file || use == writer_use::record || use == writer_use::cast;
}

// A stored index into a table, or the default where the file holds one outside it.
constexpr int checked_index(int stored, int table_size, int fallback) {
    return stored >= 0 && stored < table_size ? stored : fallback;
}
