/*
 * Builds multi-line texts from the rows of an info_list, written as `name = value`, and from the
 * numbers of a format_info. A row's line ends in CR LF and one blank that indents whatever comes
 * next, so each builder supplies just the first blank itself.
 */
#include "ui/dialogs/info_texts.h"

#include <cmath>

#include "common/core/text.h"
#include "common/core/utility.h"

namespace {

const std::wstring rule = L"--------------------------------\r\n";

std::wstring with_separators(const std::wstring& value) {
    return utility::is_number(value.c_str()) ? utility::make_number_string(value.c_str()).wstr() : value;
}

std::wstring whole_number(double value) {
    // Cut off first, because %.0f alone would round: 191.7 gives 191, not 192.
    return with_separators(format_wide(L"%.0f", std::trunc(value)));
}

std::wstring line_of(const info_list::row& row) {
    return row.name + L" = " + with_separators(row.value) + L"\r\n ";
}

} // namespace

std::wstring describe_file(const info_list& info, const format_info& format) {
    std::wstring text = L" ";
    for (std::size_t index = 1; index < info.rows().size(); ++index) {
        text += line_of(info.rows()[index]);
        if (index == 1)
            text += rule + L" ";
    }
    return text + rule +
           format_wide(L" Samplerate = %s Hz\r\n Resolution = %d Bits\r\n Channel = %d\r\n Bitrate = %s kbps\r\n"
                       L" Seconds = %s",
                       whole_number(format.samplerate), format.bits, format.channels, whole_number(format.bitrate),
                       whole_number(format.duration));
}

std::wstring describe_stream(const info_list& info) {
    std::wstring text = L" ";
    for (const info_list::row& row : info.rows())
        text += line_of(row);
    return text;
}

std::wstring with_crlf(std::wstring_view text) {
    // CR LF must become LF before lone CRs do; the other way round, one CR LF would turn into two
    // line breaks.
    return replace_all(replace_all(replace_all(text, L"\r\n", L"\n"), L"\r", L"\n"), L"\n", L"\r\n");
}
