/*
 * Turns an audio format into five comma-separated decimal numbers and reads such a text back,
 * refusing values outside the ranges it accepts.
 */
#include "tools/convert/pcm_arguments.h"

#include "common/core/text.h"

#include <array>
#include <climits>

std::wstring pcm_arguments(const audio_format& format) {
    return format_wide(L"%d,%d,%d,%d,%d", format.channels, format.samplerate, format.bits, format.type, format.mask);
}

std::optional<audio_format> parse_pcm_arguments(std::wstring_view text) {
    std::array<long long, 5> values{};
    std::size_t count = 0;
    for (std::wstring_view part : split(text, L',')) {
        // At most ten digits a part: even 9999999999 fits a long long, so the sum below cannot
        // overflow, and 4294967295, the largest mask, still gets in.
        if (count == values.size() || part.empty() || part.size() > 10)
            return std::nullopt;
        long long value = 0;
        for (wchar_t digit : part) {
            if (digit < L'0' || digit > L'9')
                return std::nullopt;
            value = value * 10 + (digit - L'0');
        }
        values[count++] = value;
    }
    if (count != values.size())
        return std::nullopt;
    const auto [channels, rate, bits, type, mask] = values;
    const bool integer = type == audio_format::integer_pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = type == audio_format::ieee_float && bits == 32;
    if (channels < 1 || channels > 32 || rate < 1000 || rate > 768000 || !(integer || floating) || mask > UINT_MAX)
        return std::nullopt;
    // The mask goes through unsigned to keep its 32 bits: 2147483648 becomes the int with only the
    // top bit set.
    return audio_format(int(channels), int(rate), int(bits), int(type), int(unsigned(mask)));
}
