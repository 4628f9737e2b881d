// The items of ID3v1 and APE tags in the order in which they were met. Keys differ by more than letter case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// When stacked tags have the same key, the higher one wins.
enum class item_priority { edited = 0, id3v1 = 10, ape_v1 = 19, ape_v2 = 20 };

struct tag_item {
    static constexpr std::uint32_t binary_flag = 2;

    std::string key;
    // UTF-8 unless binary. Zero bytes separate several values.
    std::string value;
    std::uint32_t flags = 0;
    item_priority priority = item_priority::edited;

    bool is_binary() const { return (flags & binary_flag) != 0; }
    // Several values are joined by "; ".
    std::string text() const;
};

class tag_items {
public:
    const tag_item* find_item(std::string_view key) const;
    // Empty when there is no such item.
    std::string text_of(std::string_view key) const;

    // Each "; " in the text separates two values. An item that already reads like that stays as it is.
    void set_item(std::string_view key, std::string_view text);
    // An item whose key is taken replaces only one of lower priority, and keeps that one's place and spelling.
    void set_item_with_priority(tag_item item);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    tag_item& item_for(std::string_view key);

    std::vector<tag_item> items_;
    std::map<std::string, std::size_t> index_by_folded_key_;
};
