/*
 * Gathers bytes from a connection and parses all of them anew after each piece, until the blank
 * line that ends the head has come. Bytes that came behind that line are kept, since the
 * connection will not give them again. Afterwards the fields are searched in the order in which
 * they arrived, and the views handed out point into this object, so they last no longer than it
 * does.
 */
#include "shared/network/http_head.h"

#include "common/core/stop_signal.h"
#include "common/core/text.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int piece_size = 1024;
// Each says that the same request is to be made at the Location.
constexpr int redirect_statuses[] = {301, 302, 303, 307, 308};

// Text behind the digits is ignored, so "128, 64" gives 128; a number too large for the type gives
// nothing.
template <class Number>
std::optional<Number> leading_number(std::string_view text) {
    Number value;
    text = trimmed(text);
    bool found = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
    return found ? std::optional(value) : std::nullopt;
}

// The number behind the first word, as in "HTTP/1.0 200 OK" and "ICY 200 OK".
std::optional<int> status_in(std::string_view line) {
    std::size_t blank = line.find_first_of(" \t");
    return blank == line.npos ? std::nullopt : leading_number<int>(line.substr(blank));
}

// Removes a whole line from the front, and returns it without its end.
std::optional<std::string_view> take_line(std::string_view& bytes) {
    std::size_t end = bytes.find('\n');
    if (end == bytes.npos)
        return std::nullopt;
    std::string_view line = trimmed(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    return line;
}

} // namespace

std::optional<http_head> http_head::receive(tcp_connection& connection, std::chrono::milliseconds patience) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + patience;
    for (std::string bytes; bytes.size() < max_size && !stop_signal::is_set();) {
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        auto piece = left > 0ms ? connection.receive(piece_size, left) : std::nullopt;
        if (!piece)
            break;
        if (auto head = parse_if_complete(bytes += *piece))
            return head;
    }
    return std::nullopt;
}

std::optional<http_head> http_head::parse_if_complete(std::string_view bytes) {
    // For nothing but blanks the search gives npos, which min turns into the whole size.
    bytes.remove_prefix(std::min(bytes.find_first_not_of(" \t\r\n"), bytes.size()));
    std::optional<std::string_view> line = take_line(bytes);
    // A first line without an end is waited for only up to piece_size bytes; from then on the
    // bytes themselves are searched for a status, so data without line ends does not keep the
    // caller waiting until max_size.
    if (!line && bytes.size() < piece_size)
        return std::nullopt;

    http_head head;
    head.status_ = status_in(line.value_or(bytes));
    if (!head.status_)
        return head;
    while ((line = take_line(bytes)) && !line->empty())
        if (std::size_t colon = line->find(':'); colon != line->npos)
            head.fields_.emplace_back(trimmed(line->substr(0, colon)), trimmed(line->substr(colon + 1)));
    // The lines ran out before the blank one, so the head is incomplete and this attempt is
    // dropped.
    if (!line)
        return std::nullopt;
    head.body_start_ = bytes;
    return head;
}

std::optional<std::string_view> http_head::field(std::string_view name) const {
    for (const auto& [field_name, value] : fields_)
        if (equal_ignoring_case(field_name, name))
            return value;
    return std::nullopt;
}

std::int64_t http_head::number(std::string_view name) const {
    return std::max<std::int64_t>(leading_number<std::int64_t>(field(name).value_or("")).value_or(0), 0);
}

bool http_head::has_field_starting_with(std::string_view prefix) const {
    return std::ranges::any_of(fields_, [&](auto& field) { return starts_with_ignoring_case(field.first, prefix); });
}

std::optional<std::string_view> http_head::redirect_target() const {
    if (!status_ || std::ranges::count(redirect_statuses, *status_) == 0)
        return std::nullopt;
    return field("Location");
}
