// The path of a CD track: "cdda://%02u|%08X|%c.cda", its number, the disc's serial and the drive letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct track_path {
    int track = 0;
    std::uint32_t serial = 0;
    wchar_t letter = 0;
};

constexpr std::wstring_view cdda_prefix = L"cdda://";

std::optional<track_path> parse_track_path(std::wstring_view path);
std::wstring make_track_path(int track, std::uint32_t serial, wchar_t letter);
// True for the ".cda" extension or the "cdda://" prefix, whatever their case.
bool is_cd_path(std::wstring_view path);
