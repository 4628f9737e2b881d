// The year field in ID3v2.3, which holds a date in two frames: the year alone in TYER, and day and month in TDAT.
// Version 4 keeps the whole date in TDRC.
#pragma once

#include "common/export.h"

#include <optional>
#include <string>
#include <string_view>

// The frames that hold the year field or a part of it, in either version: a new year takes the place of them all, so
// that no reader finds an old one. TIME is written by others, and TDRC in version 3 and TYER in version 4 as well.
inline constexpr std::string_view date_frame_ids[] = {"TYER", "TDAT", "TIME", "TDRC"};

// Some programs write the year in the other version's frame, TDRC in version 3 and TYER in version 4: it is read where
// the tag has none of its own.
constexpr std::string_view other_version_year_frame(int version) {
    return version >= 4 ? "TYER" : "TDRC";
}

struct id3v23_date {
    // Four digits.
    std::wstring year;
    // As TDAT has it, "DDMM"; empty when the text names no day.
    std::wstring day_and_month;
};

// A year "YYYY", or a day "YYYY-MM-DD", as ID3v2.3 holds them. Nothing for any other text, which TYER takes as it is.
std::optional<id3v23_date> split_id3v23_date(std::wstring_view text);

// What TYER and TDAT say together, as the text was typed: "YYYY-MM-DD", or the year's text alone.
VUMO_API std::wstring join_id3v23_date(const std::wstring& year, const std::wstring& day_and_month);
