// The words with which every job that a window starts (a conversion, a split, a save, a scan, a tag manager run, a
// recording) tells the user how it ended. A job counts what it was given, what it finished and what failed, and why;
// the words and the icon follow from those counts alone, so that no job can call a failure a success. Plain values,
// for any thread; only `show_job_ending` belongs to the thread of its owner window.
#pragma once

#include "common/export.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class job_end { all_done, part_done, nothing_done, failed, cancelled };

// How a job names what it works on and what it does: {L"트랙", L"변환"} says "트랙 3개를 변환했습니다".
struct job_words {
    std::wstring_view unit; // what is counted: "트랙", "파일"
    std::wstring_view verb; // a noun that takes 하다: "변환", "저장", "추출"
    // What of each item the job changes, where not the item itself: {L"파일", L"수정", .object = L"태그"} says
    // "파일 3개의 태그를 수정했습니다".
    std::wstring_view object = {};
    // What the failed ones are called in their list ("다음 파일은 변환하지 못했습니다"); the unit when empty.
    std::wstring_view failed_unit = {};
    // The first line when all was done, where the job has words of its own for that; empty for the counted form.
    std::wstring_view all_done_line = {};
};

struct job_tally {
    std::size_t total = 0; // the items that the job was given
    std::size_t done = 0;  // those it finished
    // One line for each item that failed: its name and, in brackets, why.
    std::vector<std::wstring> failures;
    // Why the job as a whole stopped before its end: it failed, or did part of its work if some was done.
    std::wstring failure;
    // Why nothing was done where nothing failed (nothing matched, nothing arrived).
    std::wstring nothing_reason;
    // What else the user must know of a run that did its work: a name taken, a value kept.
    std::vector<std::wstring> notes;
    bool cancelled = false;
};

VUMO_API job_end ending_of(const job_tally& tally);

// A line for each failed item, with why in brackets: "원본2.wav (디스크 C:에 남은 공간이 없습니다)".
VUMO_API std::wstring failed_item(std::wstring_view name, std::wstring_view why);

// Why a file could not be written, from the error that the write left and from the file in the way: a full disk is
// named by its drive ("디스크 D:에 남은 공간이 없습니다"), so that the user knows where to make room.
VUMO_API std::wstring write_failure_reason(const std::wstring& path, DWORD error);
// True for the errors of a disk without room.
VUMO_API bool is_disk_full(DWORD error);

// The whole text for a message box: the first line, then the notes, then the failed items (twenty at most).
VUMO_API std::wstring job_ending_text(const job_words& words, const job_tally& tally);
// The first line alone, for a status line.
VUMO_API std::wstring job_ending_line(const job_words& words, const job_tally& tally);
// MB_ICONINFORMATION when all was done, MB_ICONWARNING otherwise.
VUMO_API UINT job_ending_icon(const job_tally& tally);
// The text in a message box captioned with the product's name (`tell_user`).
VUMO_API void show_job_ending(HWND owner, const job_words& words, const job_tally& tally);

// The particle that follows a Korean word, chosen by whether its last syllable ends in a consonant: "은" or "는",
// "을" or "를", "이" or "가". A digit counts as it is read aloud; anything else that is not Hangul takes the form
// after a vowel.
VUMO_API std::wstring_view topic_particle(std::wstring_view word);
VUMO_API std::wstring_view object_particle(std::wstring_view word);
VUMO_API std::wstring_view subject_particle(std::wstring_view word);
