// The name and value rows that a tag or a network stream offers to the file-information window.
#pragma once

#include <cwchar>
#include <string>
#include <vector>

class info_list {
public:
    struct row {
        std::wstring name;
        std::wstring value;
    };
    static constexpr std::size_t max_rows = 100;

    // Replaces the value of the row of that name, whatever its case, or appends a row. A full list ignores both.
    void add(const std::wstring& name, std::wstring value) {
        if (rows_.size() == max_rows)
            return;
        for (row& existing : rows_) {
            if (_wcsicmp(existing.name.c_str(), name.c_str()) == 0) {
                existing.value = std::move(value);
                return;
            }
        }
        rows_.push_back({name, std::move(value)});
    }

    void clear() { rows_.clear(); }
    const std::vector<row>& rows() const { return rows_; }

private:
    std::vector<row> rows_;
};
