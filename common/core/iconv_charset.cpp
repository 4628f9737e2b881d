#include "common/core/iconv_charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "common/core/text.h"

namespace {

// Appends as much as one call converts, and returns that call's error or 0. Without input, it flushes the converter.
int convert_some(iconv_t converter, const char** input, std::size_t* remaining, std::string& result) {
    char buffer[256];
    char* end = buffer;
    std::size_t room = sizeof buffer;
    const int error = iconv(converter, input, remaining, &end, &room) == static_cast<std::size_t>(-1) ? errno : 0;
    result.append(buffer, end);
    return error;
}

// Character sets with combining marks hold a letter back until they have seen what follows it.
void flush(iconv_t converter, std::string& result) {
    convert_some(converter, nullptr, nullptr, result);
}

} // namespace

iconv_charset::~iconv_charset() {
    close();
}

bool iconv_charset::set_charset(const char* from, const char* to) {
    if (converter_ && source_ == from && target_ == to)
        return true;
    close();
    source_ = from;
    target_ = to;
    if (const iconv_t opened = iconv_open(to, from); opened != reinterpret_cast<iconv_t>(-1))
        converter_ = opened;
    return converter_ != nullptr;
}

void iconv_charset::convert(const char* text, stringx& out) {
    if (!converter_)
        return;
    std::string result;
    for (std::size_t remaining = text ? std::strlen(text) : 0; remaining > 0;) {
        const int error = convert_some(converter_, &text, &remaining, result);
        if (error == EINVAL)
            break;
        if (error != 0 && error != E2BIG) {
            // A held letter goes before the mark, unless flushing would also forget which alphabet is shifted in.
            if (!starts_with_ignoring_case(source_, "ISO-2022"))
                flush(converter_, result);
            result += '?';
            ++text;
            --remaining;
        }
    }
    flush(converter_, result);
    out = std::move(result);
}

void iconv_charset::close() {
    if (converter_)
        iconv_close(converter_);
    converter_ = nullptr;
}
