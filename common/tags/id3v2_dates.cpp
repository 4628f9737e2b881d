#include "common/tags/id3v2_dates.h"

#include <algorithm>

namespace {

bool is_digits(std::wstring_view text, std::size_t count) {
    return text.size() == count &&
           std::ranges::all_of(text, [](wchar_t letter) { return letter >= L'0' && letter <= L'9'; });
}

int number_of(std::wstring_view digits) {
    int value = 0;
    for (wchar_t digit : digits)
        value = value * 10 + (digit - L'0');
    return value;
}

// Day first, as TDAT has it; nothing unless both are digits of a real month and a day that a month can have.
std::optional<std::wstring> day_and_month_of(std::wstring_view month, std::wstring_view day) {
    if (!is_digits(month, 2) || !is_digits(day, 2))
        return std::nullopt;
    const int month_number = number_of(month), day_number = number_of(day);
    if (month_number < 1 || month_number > 12 || day_number < 1 || day_number > 31)
        return std::nullopt;
    return std::wstring(day).append(month);
}

} // namespace

std::optional<id3v23_date> split_id3v23_date(std::wstring_view text) {
    if (is_digits(text, 4))
        return id3v23_date{.year = std::wstring(text)};
    constexpr std::size_t date_size = 10;
    if (text.size() != date_size || text[4] != L'-' || text[7] != L'-' || !is_digits(text.substr(0, 4), 4))
        return std::nullopt;
    const auto day_and_month = day_and_month_of(text.substr(5, 2), text.substr(8, 2));
    if (!day_and_month)
        return std::nullopt;
    return id3v23_date{.year = std::wstring(text.substr(0, 4)), .day_and_month = *day_and_month};
}

std::wstring join_id3v23_date(const std::wstring& year, const std::wstring& day_and_month) {
    const std::wstring_view day = std::wstring_view(day_and_month).substr(0, 2);
    const std::wstring_view month =
        std::wstring_view(day_and_month).substr(std::min<std::size_t>(2, day_and_month.size()));
    if (!is_digits(year, 4) || !day_and_month_of(month, day))
        return year;
    return year + L'-' + std::wstring(month) + L'-' + std::wstring(day);
}
