/*
 * Asks the DirectShow filter mapper for the installed filters that have an audio input and an
 * output, and turns class ids to text and back. `enumerate_audio_filters` drops the unsuitable
 * ones from that list, while `friendly_name_of` searches it whole. Nothing is cached, so either
 * call enumerates the system's filters anew.
 */
#include "plugins/dsp/dshow/filter_catalogue.h"

#include "common/core/handles.h"
#include "common/core/text.h"
#include "contracts/guid.h"

#include <strmif.h>
#include <uuids.h>

#include <algorithm>

namespace {

constexpr CLSID unsuitable_filters[] = {
    make_guid("{17CCA71B-ECD7-11D0-B908-00A0C9223196}"), // kernel-streaming proxy
    make_guid("{6A08CF80-0E18-11CF-A24D-0020AFD79767}"), // ACM wrapper
    make_guid("{4A2286E0-7BEF-11CE-9BD9-0000E202599C}"), // MPEG audio decoder
    make_guid("{336475D0-942A-11CE-A870-00AA002FEAB5}"), // MPEG-1 stream splitter
};
// Found anywhere in the name and in either case, so "encode" also rules out "Encoder".
constexpr const wchar_t* unsuitable_words[] = {L"encode", L"decode", L"splitter", L"codec"};

std::optional<std::wstring> read_text(IPropertyBag& properties, const wchar_t* name) {
    // Starts as VT_EMPTY, so the VariantClear below is valid even when the read fails.
    VARIANT value{};
    std::optional<std::wstring> text;
    if (SUCCEEDED(properties.Read(name, &value, nullptr)) && value.vt == VT_BSTR)
        text = or_empty(value.bstrVal);
    VariantClear(&value);
    return text;
}

// A filter counts only if it has both a name and a readable class id; others are left out of the
// list.
std::optional<installed_filter> describe(IMoniker& moniker) {
    com_ptr<IPropertyBag> properties;
    if (FAILED(moniker.BindToStorage(nullptr, nullptr, IID_IPropertyBag, properties.put_void())))
        return std::nullopt;
    const auto name = read_text(*properties.get(), L"FriendlyName");
    const auto clsid = parse_clsid(read_text(*properties.get(), L"CLSID").value_or(L""));
    return name && clsid ? std::optional(installed_filter{*name, *clsid}) : std::nullopt;
}

std::vector<installed_filter> filters_with_audio_input() {
    // The mapper takes pairs of major type and subtype, so these two ids are the one type counted
    // in the call below. GUID_NULL stands for any subtype.
    const GUID any_audio[] = {MEDIATYPE_Audio, GUID_NULL};
    com_ptr<IFilterMapper2> mapper;
    com_ptr<IEnumMoniker> monikers;
    // The least merit of 0 also lets in filters that are registered as not to be used in automatic
    // graph building. The two TRUE arguments demand an input and an output pin, which keeps pure
    // renderers out.
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                mapper.put_void())) ||
        FAILED(mapper->EnumMatchingFilters(monikers.put(), 0, FALSE, 0, TRUE, 1, any_audio, nullptr, nullptr, FALSE,
                                           TRUE, 0, nullptr, nullptr, nullptr)))
        return {};

    std::vector<installed_filter> filters;
    for (com_ptr<IMoniker> moniker; monikers->Next(1, moniker.put(), nullptr) == S_OK;)
        if (const auto filter = describe(*moniker.get()))
            filters.push_back(*filter);
    return filters;
}

bool is_unsuitable(const installed_filter& filter) {
    return std::ranges::count(unsuitable_filters, filter.clsid) > 0 ||
           std::ranges::any_of(unsuitable_words, [&](auto word) { return contains_ignoring_case(filter.name, word); });
}

} // namespace

std::vector<installed_filter> enumerate_audio_filters() {
    std::vector<installed_filter> filters = filters_with_audio_input();
    std::erase_if(filters, is_unsuitable);
    return filters;
}

// Searches the unfiltered list, so a filter already in a chain gets its name even if the selection
// would not offer it.
std::wstring friendly_name_of(const CLSID& clsid) {
    std::wstring name;
    for (const installed_filter& filter : filters_with_audio_input())
        if (filter.clsid == clsid)
            name = filter.name;
    return name;
}

std::wstring text_of(const CLSID& clsid) {
    // Two braces, 32 hex digits and 4 hyphens make 38 characters, and the terminator makes 39.
    wchar_t text[39];
    StringFromGUID2(clsid, text, std::size(text));
    return text;
}

std::optional<CLSID> parse_clsid(std::wstring_view text) {
    CLSID clsid;
    // The view may be a piece of a longer text, without a terminator at its end, so the API gets a
    // copy that has one.
    return SUCCEEDED(CLSIDFromString(std::wstring(text).c_str(), &clsid)) ? std::optional(clsid) : std::nullopt;
}
