/*
 * Keeps an ordered list of filters found by name, sends audio through them and tells them about
 * playback events. A filter's GUID decides its treatment: extended filters receive track, seek and
 * end events, and those heard at once can be run apart from the rest. Edits that take effect raise
 * `changes_`, which feeds `heard_revision`. Since there is no lock, the caller must keep edits and
 * processing apart.
 */
#include "common/audio/dsp_chain.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"

#include <algorithm>
#include <cstring>

namespace {

struct stored_chain {
    std::wstring names; // joined by "|"
};

using chain_row = setting_row<stored_chain>;

constexpr chain_row chain_rows[] = {chain_row::at<&stored_chain::names>(L"module")};

// A null name on either side matches nothing.
bool is_named(dsp_filter& filter, const wchar_t* name) {
    return name && filter.get_name() && equal_ignoring_case(filter.get_name(), name);
}

// The GUID is the only evidence for the cast, so a filter may answer `extended_kind` only if it
// really derives from `dsp_filter_ex`.
dsp_filter_ex* as_extended(const component_ptr<dsp_filter>& filter) {
    return *filter->get_guid() == dsp_filter_ex::extended_kind ? static_cast<dsp_filter_ex*>(filter.get()) : nullptr;
}

heard_dsp_filter* as_heard(const component_ptr<dsp_filter>& filter) {
    return *filter->get_guid() == heard_dsp_filter::heard_kind ? static_cast<heard_dsp_filter*>(filter.get()) : nullptr;
}

} // namespace

component_ptr<dsp_filter> find_dsp_filter(const wchar_t* name) {
    return find_component<dsp_filter>([&](dsp_filter& filter) { return is_named(filter, name); });
}

size_t dsp_chain::position_of(const wchar_t* name) const {
    return std::ranges::find_if(filters_, [&](auto& filter) { return is_named(*filter, name); }) - filters_.begin();
}

bool dsp_chain::contains(const wchar_t* name) const {
    return position_of(name) < filters_.size();
}

void dsp_chain::add(const wchar_t* name) {
    if (contains(name))
        return;
    // An unknown name leaves both the chain and its change count as they were.
    if (auto filter = find_dsp_filter(name)) {
        filters_.push_back(std::move(filter));
        ++changes_;
    }
}

void dsp_chain::remove(const wchar_t* name) {
    if (size_t position = position_of(name); position < filters_.size()) {
        filters_.erase(filters_.begin() + position);
        ++changes_;
    }
}

void dsp_chain::move_up(const wchar_t* name) {
    // An absent name has the chain's length as its position, so the second test excludes it; the
    // first excludes the top filter.
    if (size_t position = position_of(name); position > 0 && position < filters_.size()) {
        std::swap(filters_[position], filters_[position - 1]);
        ++changes_;
    }
}

void dsp_chain::move_down(const wchar_t* name) {
    // One test covers the last filter and an absent name: in a chain of three, their positions 2
    // and 3 give 3 and 4, neither below 3.
    if (size_t position = position_of(name); position + 1 < filters_.size()) {
        std::swap(filters_[position], filters_[position + 1]);
        ++changes_;
    }
}

std::vector<std::wstring> dsp_chain::names() const {
    std::vector<std::wstring> names;
    for (auto& filter : filters_)
        names.push_back(filter->get_name());
    return names;
}

void dsp_chain::load(const wchar_t* section) {
    stored_chain stored;
    load_settings(config_section(section), chain_rows, stored);
    // Names are added to whatever the chain already holds, so a caller that wants a replacement
    // clears it first. A repeated name is added once.
    for (std::wstring_view name : split(stored.names, L'|'))
        add(std::wstring(name).c_str());
}

void dsp_chain::save(const wchar_t* section) const {
    save_settings(config_section(section), chain_rows, stored_chain{join(names(), L"|")});
}

void* dsp_chain::process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out, bool plain,
                         std::vector<std::byte>& result, bool heard_too) {
    *out_bytes = bytes;
    *out = *in;
    for (auto& filter : filters_) {
        // A copy, because the filter reads its input format while writing its output format to
        // `out`.
        const audio_format current = *out;
        // Once a filter has answered null, the remaining ones are not called.
        if (data && plain == !as_extended(filter) && (heard_too || !as_heard(filter)))
            data = filter->process(data, *out_bytes, out_bytes, &current, out);
    }
    if (!data) {
        *out_bytes = 0;
        return nullptr;
    }
    // Never empty, because null means something else; and `data` may be the previous result.
    const size_t size = std::max(*out_bytes, 0);
    // At least one byte more than needed is kept, so even an empty result has an address. The
    // vector's size is therefore not the length of the audio; `out_bytes` is.
    if (result.size() <= size) {
        // Filled before the swap, since growing `result` itself could free the memory that `data`
        // points to. For 4096 bytes it gets 8193, which spares later blocks of similar size an
        // allocation.
        std::vector<std::byte> larger(2 * size + 1);
        std::memcpy(larger.data(), data, size);
        result.swap(larger);
    } else {
        std::memmove(result.data(), data, size);
    }
    return result.data();
}

void dsp_chain::process_heard(void* data, int bytes, const audio_format& format) {
    for (auto& filter : filters_) {
        if (!as_heard(filter))
            continue;
        int out_bytes = 0;
        // Each filter gets the same input format, and what it writes here is discarded, as the
        // block cannot change its format.
        audio_format out = format;
        const void* processed = filter->process(data, bytes, &out_bytes, &format, &out);
        // A null answer or a different length is not copied back, and the next filter still runs.
        if (processed && processed != data && out_bytes == bytes)
            std::memcpy(data, processed, size_t(bytes));
    }
}

unsigned dsp_chain::heard_revision() {
    // Each count only grows, so the sum moves on with any of them.
    unsigned revision = changes_;
    for (auto& filter : filters_)
        if (auto* heard = as_heard(filter))
            revision += heard->settings_revision();
    return revision;
}

void dsp_chain::reset() {
    for (auto& filter : filters_)
        filter->reset();
}

void dsp_chain::start_track(double duration_s) {
    for (auto& filter : filters_) {
        // Extended filters get the duration instead of a `reset`; the others know no tracks and
        // are reset.
        if (auto* extended = as_extended(filter))
            extended->start_track(duration_s);
        else
            filter->reset();
    }
}

// Plain filters are not told of a seek; `reset` is the call that reaches the whole chain.
void dsp_chain::seek(double position_s) {
    for (auto& filter : filters_)
        if (auto* extended = as_extended(filter))
            extended->seek(position_s);
}

void dsp_chain::end_of_stream() {
    for (auto& filter : filters_)
        if (auto* extended = as_extended(filter))
            extended->end_of_stream();
}

// The sum is in bytes, and plain filters add nothing to it.
int64_t dsp_chain::get_latency() {
    int64_t bytes = 0;
    for (auto& filter : filters_)
        if (auto* extended = as_extended(filter))
            bytes += extended->get_latency();
    return bytes;
}
