/*
 * Gives the errors that stop an evaluation their wording, and finds that wording again in finished
 * output. One function holds the text of each code, so formatting and recognition cannot drift
 * apart. The file also holds the length limit that other script code checks against, and a run of
 * a format on a made-up track.
 */
#include "common/tags/script/script_exception.h"

#include "common/tags/script_errors.h"

#include "common/core/core.h"
#include "contracts/list_info.h"

#include <string>

namespace {

script_view script_error_text(script_error code) {
    switch (code) {
    case script_error::syntax:
        return U"문법 에러가 발생하였습니다";
    case script_error::bad_expression:
        return U"잘못된 표현입니다";
    case script_error::parameter_count:
        return U"파라미터 갯수가 잘못되었습니다";
    case script_error::recursion:
        return U"순환 반복 에러가 발생되었습니다";
    case script_error::unknown_word:
        return U"알수 없는 변수 또는 연산자가 발견되었습니다";
    case script_error::internal:
        break;
    }
    // Serves the internal code, and a value outside the enumeration too.
    return U"문법 에러 또는 치명적인 내부 오류";
}

} // namespace

script_string format_script_error(const script_exception& error) {
    script_string text(script_error_text(error.code));
    // An internal error returns its bare text, without brackets or message.
    if (error.code == script_error::internal)
        return text;
    if (!error.message.empty())
        text += U": " + error.message;
    return U"[" + text + U"]";
}

void check_text_length(std::uint64_t length) {
    constexpr std::uint64_t longest_text = 1 << 18;
    // A length of exactly 262144 units still passes.
    if (length > longest_text)
        throw script_exception{script_error::internal};
}

bool holds_script_error(std::wstring_view formatted) {
    for (script_error code : {script_error::syntax, script_error::bad_expression, script_error::parameter_count,
                              script_error::internal, script_error::recursion, script_error::unknown_word}) {
        const script_view text = script_error_text(code);
        // The texts are widened unit by unit, which loses nothing because each character fits one
        // UTF-16 unit.
        if (formatted.find(std::wstring(text.begin(), text.end())) != formatted.npos)
            return true;
    }
    return false;
}

std::wstring format_sample_track(const std::wstring& format) {
    const list_info sample{.track = 1,
                           .path = L"d:\\ddd.mp3",
                           .artist = L"aaa",
                           .title = L"aaa",
                           .album = L"aaa",
                           .date = L"aaa",
                           .genre = L"aaa"};
    return core::title_format(format.c_str(), &sample);
}
