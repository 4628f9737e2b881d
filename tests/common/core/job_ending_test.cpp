#include "common/core/job_ending.h"
#include "tests/kit/files.h"

#include <gtest/gtest.h>

namespace {

constexpr job_words conversion{.unit = L"트랙", .verb = L"변환", .failed_unit = L"파일"};

struct ending_case {
    const char* name;
    job_tally tally;
    job_end end;
    const wchar_t* text;
};

} // namespace

// Each ending follows from the counts, and the words never call a failure a success.
TEST(job_ending, each_ending_follows_from_the_counts_and_says_so) {
    const ending_case cases[] = {
        {"all done", {.total = 3, .done = 3}, job_end::all_done, L"트랙 3개를 변환했습니다"},
        {"part done",
         {.total = 3, .done = 2, .failures = {L"원본2.wav (디스크 D:에 공간이 없습니다)"}},
         job_end::part_done,
         L"트랙 3개 중 2개를 변환했습니다\n\n다음 파일은 변환하지 못했습니다:\n\n원본2.wav (디스크 D:에 공간이 "
         L"없습니다)"},
        {"nothing done",
         {.total = 2, .nothing_reason = L"고를 트랙이 없습니다"},
         job_end::nothing_done,
         L"변환한 트랙이 없습니다: 고를 트랙이 없습니다"},
        {"failed as a whole",
         {.total = 2, .failure = L"변환 프로그램을 찾지 못했습니다"},
         job_end::failed,
         L"트랙을 변환하지 못했습니다: 변환 프로그램을 찾지 못했습니다"},
        {"every item failed",
         {.total = 1, .failures = {L"a.wav (열 수 없습니다)"}},
         job_end::failed,
         L"트랙을 변환하지 못했습니다\n\n다음 파일은 변환하지 못했습니다:\n\na.wav (열 수 없습니다)"},
        {"stopped after some",
         {.total = 3, .done = 1, .failure = L"디스크가 찼습니다"},
         job_end::part_done,
         L"트랙 3개 중 1개를 변환했습니다: 디스크가 찼습니다"},
        {"cancelled",
         {.total = 3, .done = 1, .cancelled = true},
         job_end::cancelled,
         L"변환을 취소했습니다\n\n트랙 3개 중 1개를 변환했습니다"},
        {"done with a note",
         {.total = 1, .done = 1, .notes = {L"이름을 바꿨습니다"}},
         job_end::all_done,
         L"트랙 1개를 변환했습니다\n\n이름을 바꿨습니다"},
    };
    for (const ending_case& row : cases) {
        EXPECT_EQ(ending_of(row.tally), row.end) << row.name;
        EXPECT_EQ(job_ending_text(conversion, row.tally), row.text) << row.name;
        EXPECT_EQ(job_ending_icon(row.tally) == MB_ICONINFORMATION, row.end == job_end::all_done) << row.name;
    }
}

TEST(job_ending, a_job_may_keep_its_own_words_for_success_and_lists_twenty_failures_at_most) {
    const job_words saving{.unit = L"파일", .verb = L"저장", .all_done_line = L"저장 완료 : 21:00:00 - 22:30:15"};
    EXPECT_EQ(job_ending_line(saving, {.total = 1, .done = 1}), L"저장 완료 : 21:00:00 - 22:30:15");
    EXPECT_EQ(job_ending_line(saving, {.total = 1, .nothing_reason = L"방송에 접속하지 못했습니다"}),
              L"저장한 파일이 없습니다: 방송에 접속하지 못했습니다");

    job_tally many{.total = 25};
    for (int index = 0; index < 25; ++index)
        many.failures.push_back(std::to_wstring(index) + L".mp3");
    const std::wstring text = job_ending_text(saving, many);
    EXPECT_NE(text.find(L"\n19.mp3\n… 외 5개"), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"20.mp3"), std::wstring::npos);
}

TEST(job_ending, a_job_that_changes_part_of_each_item_names_that_part) {
    const job_words tagging{.unit = L"파일", .verb = L"수정", .object = L"태그"};
    const struct {
        job_tally tally;
        const wchar_t* text;
    } cases[] = {
        {{.total = 2, .done = 2}, L"파일 2개의 태그를 수정했습니다"},
        {{.total = 2, .done = 1, .failures = {L"b.mp3 (읽기 전용 파일입니다)"}},
         L"파일 2개 중 1개의 태그를 수정했습니다\n\n다음 파일은 태그를 수정하지 못했습니다:\n\nb.mp3 (읽기 전용 "
         L"파일입니다)"},
        {{.total = 0, .nothing_reason = L"모두 이미 그 값입니다"},
         L"태그를 수정한 파일이 없습니다: 모두 이미 그 값입니다"},
        {{.total = 1, .failures = {L"a.mp3"}},
         L"파일의 태그를 수정하지 못했습니다\n\n다음 파일은 태그를 수정하지 못했습니다:\n\na.mp3"},
        {{.total = 2, .cancelled = true}, L"태그 수정을 취소했습니다"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(job_ending_text(tagging, row.tally), row.text);
}

// A write that the file in the way refused leaves no error of its own, and the cleaning up after it may leave another:
// the file itself says why.
TEST(job_ending, a_write_failure_is_named_by_the_file_in_the_way_or_else_by_its_error) {
    const std::wstring locked = kit::temp_file(L"잠김.cue", "");
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring folder = kit::temp_path(L"폴더.xml");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(write_failure_reason(locked, ERROR_FILE_NOT_FOUND), L"읽기 전용 파일입니다");
    EXPECT_EQ(write_failure_reason(folder, ERROR_FILE_NOT_FOUND), L"같은 이름의 폴더가 있습니다");
    EXPECT_EQ(write_failure_reason(kit::temp_file(L"열린.m3u8", "old"), ERROR_SHARING_VIOLATION),
              L"다른 프로그램이 쓰고 있습니다");
}

TEST(job_ending, particles_follow_the_last_syllable) {
    for (auto [word, topic, object, subject] : {std::tuple{L"트랙", L"은", L"을", L"이"},
                                                {L"파일", L"은", L"을", L"이"},
                                                {L"태그", L"는", L"를", L"가"},
                                                {L"이름 변경", L"은", L"을", L"이"},
                                                {L"mp3", L"은", L"을", L"이"},
                                                {L"file", L"는", L"를", L"가"}}) {
        EXPECT_EQ(topic_particle(word), topic);
        EXPECT_EQ(object_particle(word), object);
        EXPECT_EQ(subject_particle(word), subject);
    }
}
