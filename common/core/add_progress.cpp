/*
 * Keeps one count per thread, which the outermost add_progress creates and clears while inner ones
 * leave it alone, and words a count as Korean text.
 */
#include "common/core/add_progress.h"

namespace {

thread_local std::optional<add_progress::count> current;

// Works from the right: 1234567 becomes 1234,567 and then 1,234,567. The sign check keeps -123456
// from becoming -,123,456.
std::wstring with_digit_groups(int number) {
    std::wstring digits = std::to_wstring(number);
    for (int at = int(digits.size()) - 3; at > 0 && digits[at - 1] != L'-'; at -= 3)
        digits.insert(at, L",");
    return digits;
}

} // namespace

add_progress::add_progress(int total) : outermost_(!current) {
    if (outermost_)
        current = count{0, total};
}

add_progress::~add_progress() {
    if (outermost_)
        current.reset();
}

void add_progress::advance() {
    if (outermost_)
        ++current->done;
}

std::optional<add_progress::count> add_progress::of_this_thread() {
    return current;
}

std::wstring progress_text(add_progress::count progress) {
    return with_digit_groups(progress.total) + L"개 중 " + with_digit_groups(progress.done) + L"개 추가";
}
