// A track's decoder and tag, reached the way the player reaches them.
#pragma once

#include "contracts/input.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/audio.h"

#include <map>

struct track_reader {
    explicit track_reader(const list_info& track, int resolution = resolution_int16, int dither = 0);
    explicit track_reader(const std::wstring& path, int resolution = resolution_int16, int dither = 0)
        : track_reader(list_info{.path = path}, resolution, dither) {}

    format_info format() const;
    // Up to the end, or until it has that much.
    kit::sound read(double seconds = 1000) const;

    component_ptr<stream> source;
    component_ptr<input> decoder; // null when the track does not open
};

struct track_tag {
    explicit track_tag(const list_info& track);
    explicit track_tag(const std::wstring& path) : track_tag(list_info{.path = path}) {}

    std::wstring operator[](const wchar_t* name) const { return fields->get_field(name); }
    bool write(const std::map<std::wstring, std::wstring>& values) const;
    std::wstring row(std::wstring_view name) const;

    component_ptr<stream> source;
    component_ptr<tag> fields; // null when the track does not open
};

std::vector<list_info> tracks_of(const std::wstring& path);
