// The texts that lists show of lengths and names.
#pragma once

#include "common/core/job_ending.h"

#include <string>
#include <vector>

// Fractions of a second are cut off, and an absurd length counts as 0. "62:05" and "01:02:05".
std::wstring minutes_text(double seconds);
std::wstring hours_text(double seconds);

// "기본 재생 목록", with the lowest number that makes it differ from the names in use.
std::wstring free_playlist_name(const std::vector<std::wstring>& taken);
inline constexpr const wchar_t* plain_playlist_name = L"기본 재생 목록";

// A list saved to a file: "재생 목록을 저장하지 못했습니다: 쓸 권한이 없습니다".
inline constexpr job_words list_save_words{.unit = L"재생 목록", .verb = L"저장"};
// The ending of a save of one list to `path` that failed, with why from the error that the write left.
job_tally failed_list_save(const std::wstring& path, DWORD error);
