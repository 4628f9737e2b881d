// The texts that lists show of lengths and names.
#pragma once

#include <string>
#include <vector>

// Fractions of a second are cut off, and an absurd length counts as 0. "62:05" and "01:02:05".
std::wstring minutes_text(double seconds);
std::wstring hours_text(double seconds);

// "기본 재생 목록", with the lowest number that makes it differ from the names in use.
std::wstring free_playlist_name(const std::vector<std::wstring>& taken);
inline constexpr const wchar_t* plain_playlist_name = L"기본 재생 목록";
