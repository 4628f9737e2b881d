#include "common/core/job_ending.h"

#include "common/core/text.h"
#include "common/core/user_notice.h"

namespace {

constexpr std::size_t failures_listed_at_most = 20;

bool ends_in_consonant(std::wstring_view word) {
    if (word.empty())
        return false;
    const wchar_t last = word.back();
    if (last >= L'0' && last <= L'9') // read aloud: 영 일 이 삼 사 오 육 칠 팔 구
        return std::wstring_view(L"0136780").find(last) != std::wstring_view::npos;
    return last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0;
}

std::wstring counted(std::wstring_view unit, std::size_t count) {
    return std::wstring(unit) + L" " + std::to_wstring(count) + L"개";
}

// "태그를 " where the job names what of each item it changes, else nothing.
std::wstring object_of(const job_words& words) {
    return words.object.empty() ? L"" : std::wstring(words.object) + std::wstring(object_particle(words.object)) + L" ";
}

// "파일 3개를 변환했습니다", or with an object "파일 3개의 태그를 수정했습니다".
std::wstring done_count(const job_words& words, std::wstring counted_items) {
    const std::wstring verb(words.verb);
    return words.object.empty() ? counted_items + L"를 " + verb + L"했습니다"
                                : counted_items + L"의 " + object_of(words) + verb + L"했습니다";
}

std::wstring share_done(const job_words& words, const job_tally& tally) {
    return done_count(words, counted(words.unit, tally.total) + L" 중 " + std::to_wstring(tally.done) + L"개");
}

std::wstring first_line(const job_words& words, const job_tally& tally) {
    const std::wstring verb(words.verb), unit(words.unit);
    switch (ending_of(tally)) {
    case job_end::all_done:
        if (!words.all_done_line.empty())
            return std::wstring(words.all_done_line);
        return done_count(words, counted(unit, tally.done));
    case job_end::part_done:
        return share_done(words, tally);
    case job_end::nothing_done:
        return object_of(words) + verb + L"한 " + unit + std::wstring(subject_particle(unit)) + L" 없습니다";
    case job_end::failed:
        if (!words.object.empty())
            return unit + L"의 " + object_of(words) + verb + L"하지 못했습니다";
        return unit + std::wstring(object_particle(unit)) + L" " + verb + L"하지 못했습니다";
    case job_end::cancelled: {
        const std::wstring work = words.object.empty() ? verb : std::wstring(words.object) + L" " + verb;
        return work + std::wstring(object_particle(work)) + L" 취소했습니다";
    }
    }
    return {};
}

} // namespace

job_end ending_of(const job_tally& tally) {
    if (tally.cancelled)
        return job_end::cancelled;
    if (!tally.failure.empty() || !tally.failures.empty())
        return tally.done > 0 ? job_end::part_done : job_end::failed;
    if (tally.done == 0)
        return job_end::nothing_done;
    return tally.done < tally.total ? job_end::part_done : job_end::all_done;
}

std::wstring failed_item(std::wstring_view name, std::wstring_view why) {
    std::wstring line(name);
    if (!why.empty())
        line += L" (" + std::wstring(why) + L")";
    return line;
}

std::wstring job_ending_line(const job_words& words, const job_tally& tally) {
    std::wstring line = first_line(words, tally);
    const job_end end = ending_of(tally);
    if (end == job_end::nothing_done && !tally.nothing_reason.empty())
        line += L": " + tally.nothing_reason;
    else if (end != job_end::cancelled && !tally.failure.empty())
        line += L": " + tally.failure;
    return line;
}

std::wstring job_ending_text(const job_words& words, const job_tally& tally) {
    std::wstring text = job_ending_line(words, tally);
    const job_end end = ending_of(tally);
    if (end == job_end::cancelled) {
        if (tally.done > 0)
            text += L"\n\n" + share_done(words, tally);
        if (!tally.failure.empty())
            text += L"\n\n" + tally.failure;
    }
    for (const std::wstring& note : tally.notes)
        text += L"\n\n" + note;
    if (!tally.failures.empty()) {
        const std::wstring failed_unit(words.failed_unit.empty() ? words.unit : words.failed_unit);
        text += L"\n\n다음 " + failed_unit + std::wstring(topic_particle(failed_unit)) + L" " + object_of(words) +
                std::wstring(words.verb) + L"하지 못했습니다:\n";
        const std::size_t listed = std::min(tally.failures.size(), failures_listed_at_most);
        for (std::size_t index = 0; index < listed; ++index)
            text += L"\n" + tally.failures[index];
        if (tally.failures.size() > listed)
            text += format_wide(L"\n… 외 %d개", int(tally.failures.size() - listed));
    }
    return text;
}

UINT job_ending_icon(const job_tally& tally) {
    return ending_of(tally) == job_end::all_done ? MB_ICONINFORMATION : MB_ICONWARNING;
}

void show_job_ending(HWND owner, const job_words& words, const job_tally& tally) {
    tell_user(owner, job_ending_text(words, tally), MB_OK | job_ending_icon(tally));
}

bool is_disk_full(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

std::wstring write_failure_reason(const std::wstring& path, DWORD error) {
    if (is_disk_full(error)) {
        wchar_t volume[MAX_PATH] = {};
        std::wstring disk = GetVolumePathNameW(path.c_str(), volume, MAX_PATH) ? volume : path.substr(0, 3);
        if (disk.size() > 2 && disk.ends_with(L'\\'))
            disk.pop_back();
        return L"디스크 " + disk + L"에 남은 공간이 없습니다";
    }
    // A file that may not be replaced fails without an error of its own, and the cleaning up after it may leave
    // another.
    if (const DWORD attributes = GetFileAttributesW(path.c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return L"같은 이름의 폴더가 있습니다";
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return L"읽기 전용 파일입니다";
    }
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return L"쓸 권한이 없습니다";
    case ERROR_PATH_NOT_FOUND:
        return L"폴더가 없습니다";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"다른 프로그램이 쓰고 있습니다";
    }
    return format_wide(L"파일에 쓰지 못했습니다 (오류 %lu)", error);
}

std::wstring_view topic_particle(std::wstring_view word) {
    return ends_in_consonant(word) ? L"은" : L"는";
}

std::wstring_view object_particle(std::wstring_view word) {
    return ends_in_consonant(word) ? L"을" : L"를";
}

std::wstring_view subject_particle(std::wstring_view word) {
    return ends_in_consonant(word) ? L"이" : L"가";
}
