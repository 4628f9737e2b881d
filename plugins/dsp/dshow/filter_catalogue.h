// The DirectShow filters of this machine that take audio in and give something out. The caller has entered COM.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct installed_filter {
    std::wstring name;
    CLSID clsid;
};

// Those that can be effects: no decoders, encoders, splitters or wrappers.
std::vector<installed_filter> enumerate_audio_filters();
// Empty for a filter that is not installed.
std::wstring friendly_name_of(const CLSID& clsid);

// The registry form, "{17CCA71B-ECD7-11D0-B908-00A0C9223196}".
std::wstring text_of(const CLSID& clsid);
std::optional<CLSID> parse_clsid(std::wstring_view text);
