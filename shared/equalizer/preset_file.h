// Named equalizer settings in an XML file, in tenths of a decibel:
//
//     <equalizer><name>Rock<preamp>-25</preamp><eq1>30</eq1>…</name>…</equalizer>
//
// Every operation reads the file anew. One that is missing or does not parse counts as empty; the latter is set aside
// before it is written over. Names are compared without regard to case.
#pragma once

#include "shared/equalizer/band_values.h"

#include <optional>

inline constexpr const wchar_t* preset_write_failure = L"프리셋 파일을 저장하지 못했습니다";

class preset_file {
public:
    // `value_count` includes the preamplifier. Values that a stored preset lacks are 0.
    preset_file(std::wstring path, size_t value_count) : path_(std::move(path)), value_count_(value_count) {}

    // In the order in which they were saved.
    std::vector<std::wstring> names() const;
    bool contains(std::wstring_view name) const;
    std::optional<band_values> load(std::wstring_view name) const;
    // False when the name is taken, or the file cannot be written.
    bool add(std::wstring_view name, std::span<const double> values) const;
    // True when the file no longer holds the name.
    bool remove(std::wstring_view name) const;

    // For a file of a single preset, which is named after the file.
    std::optional<band_values> load_single() const;
    bool save_single(std::span<const double> values) const;

private:
    std::wstring path_;
    size_t value_count_;
};
