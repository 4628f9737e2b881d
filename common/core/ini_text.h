// The text of an INI file, edited in place so that comments, order and the bytes of other values stay as they are.
// Names match without regard to ASCII case, and the first of two equal names counts, as for the profile functions.
// Lookups go through an index that the first of them makes, in one pass over the text, and an edit drops it: reading
// a file of any size costs a pass and then little per key. Not for several threads at once, not even to read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/export.h"

class VUMO_API ini_text {
public:
    explicit ini_text(std::string bytes);
    ini_text(ini_text&&) noexcept;
    ini_text& operator=(ini_text&&) noexcept;
    ~ini_text();

    // The value without the blanks around it.
    std::optional<std::string_view> get(std::string_view section, std::string_view key) const;
    // Whether `set` would leave the bytes as they are.
    bool holds(std::string_view section, std::string_view key, std::string_view value) const;
    // Line breaks become spaces.
    void set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return bytes_; }

private:
    struct location {
        std::optional<std::string_view> value;
        std::optional<std::string_view> last_line_of_section;
    };
    struct index;

    location locate(std::string_view section, std::string_view key) const;
    std::size_t offset_of(std::string_view part) const { return part.data() - bytes_.data(); }

    std::string bytes_;
    mutable std::unique_ptr<index> index_;
};
