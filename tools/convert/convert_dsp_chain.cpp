/*
 * Holds an ordered list of effect filters and passes each block of audio through them one after
 * another. Names are the only handle: the chain is edited, saved and rebuilt by them, while the
 * filter objects come from the component lookup. One recursive lock guards the list, so an edit
 * waits until the block in progress is done.
 */
#include "tools/convert/convert_dsp_chain.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"

#include <algorithm>

namespace {

const wchar_t* const section_name = L"convert_dsp_manager";

struct stored_chain {
    std::wstring names; // joined by "|"
};

using chain_row = setting_row<stored_chain>;

constexpr chain_row chain_rows[] = {chain_row::at<&stored_chain::names>(L"module")};

} // namespace

convert_dsp_chain& conversion_chain() {
    static convert_dsp_chain chain;
    return chain;
}

convert_dsp_chain::~convert_dsp_chain() {
    // The filters' libraries may be gone at exit; `clear` at on_quit gives them back in time.
    for (auto& filter : filters_)
        (void)filter.release();
}

void convert_dsp_chain::add(const std::wstring& name) {
    std::lock_guard hold(lock_);
    // The lock is recursive, so `contains` may take it a second time here. With no duplicates, a
    // name picks out a single filter for `remove` and the moves.
    if (contains(name))
        return;
    if (auto found = find_component<dsp_filter>(
            [&](dsp_filter& candidate) { return equal_ignoring_case(or_empty(candidate.get_name()), name); }))
        filters_.push_back(std::move(found));
}

void convert_dsp_chain::remove(const std::wstring& name) {
    std::lock_guard hold(lock_);
    auto found = std::ranges::find_if(
        filters_, [&](auto& filter) { return equal_ignoring_case(or_empty(filter->get_name()), name); });
    if (found != filters_.end())
        filters_.erase(found);
}

bool convert_dsp_chain::contains(const std::wstring& name) {
    std::lock_guard hold(lock_);
    return std::ranges::any_of(filters_,
                               [&](auto& filter) { return equal_ignoring_case(or_empty(filter->get_name()), name); });
}

void convert_dsp_chain::move_up(const std::wstring& name) {
    std::lock_guard hold(lock_);
    // Starts at 1, since the first filter has nothing above it. In A, B, C, moving C up gives A,
    // C, B.
    for (std::size_t index = 1; index < filters_.size(); ++index)
        if (equal_ignoring_case(or_empty(filters_[index]->get_name()), name)) {
            std::swap(filters_[index], filters_[index - 1]);
            return;
        }
}

void convert_dsp_chain::move_down(const std::wstring& name) {
    std::lock_guard hold(lock_);
    // Written as `index + 1 <` because `size() - 1` would wrap round on an empty chain. The return
    // after the swap matters too: without it the loop would meet the same filter again at the next
    // index and carry it to the end.
    for (std::size_t index = 0; index + 1 < filters_.size(); ++index)
        if (equal_ignoring_case(or_empty(filters_[index]->get_name()), name)) {
            std::swap(filters_[index], filters_[index + 1]);
            return;
        }
}

std::vector<std::wstring> convert_dsp_chain::names() {
    std::lock_guard hold(lock_);
    std::vector<std::wstring> result;
    for (auto& filter : filters_)
        result.emplace_back(or_empty(filter->get_name()));
    return result;
}

void convert_dsp_chain::clear() {
    std::lock_guard hold(lock_);
    filters_.clear();
}

void convert_dsp_chain::load() {
    stored_chain stored;
    load_settings(config_section(section_name), chain_rows, stored);
    // Goes through `add`, so the stored order is kept, and names that repeat or are no longer
    // found drop out. What the chain already holds stays.
    for (std::wstring_view name : split(stored.names, L'|'))
        if (!name.empty())
            add(std::wstring(name));
}

void convert_dsp_chain::save() {
    save_settings(config_section(section_name), chain_rows, stored_chain{join(names(), L"|")});
}

const char* convert_dsp_chain::process(const char* data, int bytes, int* out_bytes, const audio_format& in,
                                       audio_format* out) {
    std::lock_guard hold(lock_);
    *out = in;
    *out_bytes = bytes;
    output_.reserve(1); // never null, also when empty
    if (bytes <= 0 || !data) {
        *out_bytes = 0;
        output_.clear();
        return output_.data();
    }
    void* current = const_cast<char*>(data);
    audio_format format = in;
    for (auto& filter : filters_) {
        if (!current)
            break;
        // Size and format start as those of the input, so a filter that leaves them untouched
        // passes them on. Each filter's result is the next one's input.
        audio_format next = format;
        int next_bytes = *out_bytes;
        current = filter->process(current, *out_bytes, &next_bytes, &format, &next);
        *out_bytes = next_bytes;
        format = next;
    }
    // Here `out` still holds the input's format, as the chain's own is set only on success.
    if (!current)
        return nullptr;
    *out = format;
    const auto* begin = static_cast<const char*>(current);
    // Copied into the chain's own buffer, so the result does not hang on memory of the caller or
    // of a filter.
    output_.assign(begin, begin + std::max(*out_bytes, 0));
    return output_.data();
}

void convert_dsp_chain::reset() {
    std::lock_guard hold(lock_);
    for (auto& filter : filters_)
        filter->reset();
}
