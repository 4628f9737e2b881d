/*
 * Keeps the items in a vector, in order of arrival, and finds them through a map from the
 * lower-case key to an index. Indexes stay right while the vector grows, and nothing here removes
 * an item.
 */
#include "common/tags/tag_items.h"

namespace {

// The length is given because a view made from the literal alone would be empty, and `replaced`
// would never finish with an empty `from`.
constexpr std::string_view stored_separator{"\0", 1};
constexpr std::string_view shown_separator = "; ";

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t at; (at = text.find(from)) != std::string_view::npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    return result.append(text);
}

std::string folded(std::string_view key) {
    std::string result(key);
    for (char& letter : result)
        if (letter >= 'A' && letter <= 'Z')
            letter += 'a' - 'A';
    return result;
}

} // namespace

std::string tag_item::text() const {
    return is_binary() ? std::string(value.c_str()) : replaced(value, stored_separator, shown_separator);
}

const tag_item* tag_items::find_item(std::string_view key) const {
    const auto found = index_by_folded_key_.find(folded(key));
    return found == index_by_folded_key_.end() ? nullptr : &items_[found->second];
}

std::string tag_items::text_of(std::string_view key) const {
    const tag_item* item = find_item(key);
    return item ? item->text() : std::string();
}

void tag_items::set_item(std::string_view key, std::string_view text) {
    tag_item& item = item_for(key);
    // Compares the shown form, so an unchanged item keeps its flags and priority. A changed one
    // loses both, and "A; B" is stored as A, a zero byte, B.
    if (item.text() != text)
        item = {item.key, replaced(text, shown_separator, stored_separator)};
}

void tag_items::set_item_with_priority(tag_item item) {
    tag_item& held = item_for(item.key);
    // A new item starts at priority 0, so one from a tag fills it. Between equals the first stays.
    if (item.priority > held.priority)
        held = {held.key, std::move(item.value), item.flags, item.priority};
}

tag_item& tag_items::item_for(std::string_view key) {
    // The index is that of the item about to be added; for a known key it is ignored.
    const auto [entry, is_new] = index_by_folded_key_.emplace(folded(key), items_.size());
    if (is_new)
        items_.push_back({std::string(key)});
    return items_[entry->second];
}
