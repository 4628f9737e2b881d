/*
 * Sorts a playlist by rearranging pointers; the entries themselves are not touched. The text keys
 * share one routine that builds a folded key per entry, sorts the keys and writes the pointers
 * back in that order. Shuffle and reverse work on the pointers directly.
 */
#include "playlist/entry_order.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <algorithm>
#include <functional>
#include <random>
#include <span>

namespace {

// As `lower_case` folds a letter.
wchar_t folded(wchar_t letter) {
    // Letters outside A to Z stay as they are, so an accented capital and its small form are
    // different keys.
    return letter >= L'A' && letter <= L'Z' ? wchar_t(letter - L'A' + L'a') : letter;
}

// Each key is made and folded once, into one buffer that the comparisons then stay within.
template <class TextOf>
void order_by_text(std::vector<list_info*>& entries, TextOf text_of) {
    struct keyed_entry {
        // An offset instead of a view, because `keys` may move its text to a new place while it
        // grows. The keys "B" and "a" become "ba", with offsets 0 and 1 and length 1 each.
        std::size_t offset;
        std::size_t length;
        list_info* entry;
    };
    std::wstring keys;
    std::vector<keyed_entry> keyed;
    keyed.reserve(entries.size());
    for (list_info* entry : entries) {
        const std::size_t offset = keys.size();
        // `std::invoke` lets `text_of` be a member of `list_info` or a callable that takes the
        // entry.
        keys += std::invoke(text_of, entry);
        for (wchar_t& letter : std::span(keys).subspan(offset))
            letter = folded(letter);
        keyed.push_back({offset, keys.size() - offset, entry});
    }
    // Views are fine from here on, as `keys` no longer grows. They compare by code unit, not by
    // the rules of a language.
    std::ranges::stable_sort(
        keyed, {}, [&](const keyed_entry& item) { return std::wstring_view(keys.data() + item.offset, item.length); });
    std::ranges::transform(keyed, entries.begin(), &keyed_entry::entry);
}

} // namespace

void order_entries(std::vector<list_info*>& entries, sort_key key, const wchar_t* format) {
    switch (key) {
    case sort_key::path:
        return order_by_text(entries, &list_info::path);
    case sort_key::artist:
        return order_by_text(entries, &list_info::artist);
    case sort_key::title:
        return order_by_text(entries, &list_info::title);
    case sort_key::album:
        return order_by_text(entries, &list_info::album);
    case sort_key::genre:
        return order_by_text(entries, &list_info::genre);
    case sort_key::display:
        return order_by_text(entries, &list_info::display);
    case sort_key::format:
        return order_by_text(entries, [&](const list_info* entry) { return core::title_format(format, entry); });
    case sort_key::shuffle:
        return std::shuffle(entries.begin(), entries.end(), std::mt19937(std::random_device{}()));
    case sort_key::reverse:
        return std::reverse(entries.begin(), entries.end());
    }
}
