/*
 * Splits an http URL into host, port and path, and escapes the path so that it can go into a
 * request. The authority runs to the first slash, and the host to the first colon within it.
 */
#include "shared/network/http_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view scheme = "http://";

bool starts_with_escape(std::string_view text) {
    auto is_hex = [](unsigned char digit) { return std::isxdigit(digit); };
    return text.size() >= 3 && text[0] == '%' && is_hex(text[1]) && is_hex(text[2]);
}

std::string escaped(std::string_view path) {
    constexpr std::string_view plain_signs = "/?&=-.";
    constexpr std::string_view hex_digits = "0123456789abcdef";
    std::string result;
    for (; !path.empty(); path.remove_prefix(1)) {
        unsigned char byte = path.front();
        // An escape already there is kept, not escaped twice: "a%20b" stays, while "a b" becomes
        // "a%20b" and "100%" becomes "100%25".
        if (std::isalnum(byte) || plain_signs.find(char(byte)) != plain_signs.npos || starts_with_escape(path))
            result += char(byte);
        else
            result += {'%', hex_digits[byte >> 4], hex_digits[byte & 15]};
    }
    return result;
}

} // namespace

std::optional<http_address> http_address::parse(std::string_view url) {
    if (!url.starts_with(scheme))
        return std::nullopt;
    url.remove_prefix(scheme.size());
    std::string_view authority = url.substr(0, url.find('/'));
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty() || std::ranges::any_of(host, [](unsigned char byte) { return byte <= ' '; }))
        return std::nullopt;

    std::uint16_t port = default_port;
    // Without a colon, the host is the whole authority; the minimum then keeps substr within range
    // and gives no digits.
    std::string_view digits = authority.substr(std::min(host.size() + 1, authority.size()));
    // No digits leave the default port in place, whereas 70000 does not fit 16 bits and refuses
    // the URL.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), port).ec == std::errc::result_out_of_range)
        return std::nullopt;

    std::string_view path = url.substr(authority.size());
    return http_address{std::string(host), port, path.empty() ? "/" : escaped(path)};
}

std::string http_address::host_and_port() const {
    return port == default_port ? host : host + ':' + std::to_string(port);
}
