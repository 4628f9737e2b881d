/*
 * Runs string operations on whichever of the two sides the encoding names. `on_side` turns that
 * side, and the same side of the arguments, into views that end at the first zero, and hands them
 * to a generic lambda, so that one body serves both widths. `edited` builds on it: it copies the
 * view, lets a lambda change the copy and wraps the result, whose type decides the encoding of the
 * new object. Searches and cuts go through the index helpers and `substring`, and number parsing
 * goes through the functions of text.h.
 */
#include "common/core/stringx.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "common/core/text.h"

namespace {

constexpr int format_limit = 8096;

// The arithmetic promotes a `char` or `wchar_t` to int, so the cast brings the result back to the
// type that came in.
constexpr auto to_lower = [](auto c) { return static_cast<decltype(c)>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
constexpr auto to_upper = [](auto c) { return static_cast<decltype(c)>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
constexpr auto is_blank = [](auto c) { return c == ' ' || c == '\t'; };

int size_of(const auto& text) {
    return static_cast<int>(text.size());
}

template <class Char>
stringx copy_of(std::basic_string_view<Char> text) {
    return std::basic_string<Char>(text);
}

// `npos` becomes -1 in the cast to int, which is the "no match" that callers return. A negative
// start is refused here, because as an unsigned position it would be huge.
int first_index(auto text, auto pattern, int start) {
    return start < 0 ? -1 : static_cast<int>(text.find(pattern, start));
}

// Finds the last match in the whole text and then rejects it when it lies before `start`. In
// "abcabc", "b" with start 2 gives 4, and with start 5 gives -1.
int last_index(auto text, auto pattern, int start) {
    const int index = static_cast<int>(text.rfind(pattern));
    return start >= 0 && index >= start ? index : -1;
}

// Works from left to right and does not look again at what it has inserted, so `to` may contain
// `from`: "aaa" with "aa" replaced by "b" gives "ba". `from` must not be empty, since an empty
// match consumes nothing and the loop would not end; the callers check that.
template <class Char>
stringx with_all_replaced(std::basic_string_view<Char> text, std::basic_string_view<Char> from, const Char* to) {
    std::basic_string<Char> result;
    for (auto found = text.find(from); found != text.npos; found = text.find(from)) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

} // namespace

// Calls `function` with views of this object's side, first its own and then that of each of `others`.
template <class Function, class... Others>
auto stringx::on_side(Function function, const Others&... others) const {
    return is_narrow() ? function(std::string_view(value()), std::string_view(others.value())...)
                       : function(std::wstring_view(wvalue()), std::wstring_view(others.wvalue())...);
}

// A copy whose text has gone through `edit`.
template <class Function, class... Others>
stringx stringx::edited(Function edit, const Others&... others) const {
    // With an unknown encoding there is no side to edit, so the result is a plain copy.
    if (!has_known_encoding())
        return *this;
    const auto edit_copy = [&](auto view, auto... other_views) {
        std::basic_string text(view);
        edit(text, other_views...);
        return stringx(std::move(text));
    };
    return on_side(edit_copy, others...);
}

// A null pointer becomes an empty text, because the standard strings may not be built from null.
// The narrow constructors set the encoding; the wide ones rely on the default of the member.
stringx::stringx(const char* text) : narrow_(text ? text : ""), encoding_(ASCII) {}
stringx::stringx(const wchar_t* text) : wide_(text ? text : L"") {}
stringx::stringx(std::string text) : narrow_(std::move(text)), encoding_(ASCII) {}
stringx::stringx(std::wstring text) : wide_(std::move(text)) {}
stringx::stringx(const char* text, int start, int end) : stringx(stringx(text), start, end) {}
stringx::stringx(const wchar_t* text, int start, int end) : stringx(stringx(text), start, end) {}

// Copies the side in use only, and through its C string, so whatever lies behind the first zero is
// left out.
stringx::stringx(const stringx& other)
    : narrow_(other.is_narrow() ? other.value() : ""), wide_(other.is_narrow() ? L"" : other.wvalue()),
      encoding_(other.encoding_) {}

// Takes over the storage whole, unlike the copy, with anything that `get_buffer` left behind the
// first zero.
stringx::stringx(stringx&& other) noexcept : encoding_(other.encoding_) {
    if (is_narrow())
        narrow_ = std::move(other.narrow_);
    else
        wide_ = std::move(other.wide_);
}

stringx::stringx(const stringx& text, int start, int end) {
    *this = text.on_side([&](auto view) {
        // `end` is inclusive, hence the + 1 below: 1 to 3 of "hello" gives "ell". A start beyond
        // `last` is replaced by 0, since `substr` throws for a position past the end of the view;
        // a count that is too large is merely cut.
        const int last = std::min(end, size_of(view));
        const int first = start > last ? 0 : std::max(start, 0);
        return copy_of(view.substr(first, std::max(last - first + 1, 0)));
    });
}

stringx& stringx::operator=(stringx other) noexcept {
    // The encoding comes first, so that `is_narrow` names the side that the new text is on. The
    // argument is already a separate object, which makes assigning a string to itself harmless.
    encoding_ = other.encoding_;
    if (is_narrow())
        narrow_.swap(other.narrow_);
    else
        wide_.swap(other.wide_);
    return *this;
}

void stringx::empty() {
    *this = stringx();
}

int stringx::length() const {
    return has_known_encoding() ? on_side([](auto text) { return size_of(text); }) : 0;
}

char stringx::char_at(int index) const {
    return index >= 0 && index < size_of(narrow_) ? narrow_[index] : '\0';
}

wchar_t stringx::wchar_at(int index) const {
    return index >= 0 && index < size_of(wide_) ? wide_[index] : L'\0';
}

int stringx::indexof(char character, int start) const {
    return first_index(std::string_view(value()), character, start);
}

int stringx::indexof(wchar_t character, int start) const {
    return first_index(std::wstring_view(wvalue()), character, start);
}

int stringx::indexof(const stringx& pattern, int start) const {
    // An empty pattern counts as no match; `find` alone would report one at `start`.
    const auto search = [=](auto text, auto part) { return part.empty() ? -1 : first_index(text, part, start); };
    return has_known_encoding() ? on_side(search, pattern) : -1;
}

int stringx::last_indexof(char character, int start) const {
    return last_index(std::string_view(value()), character, start);
}

int stringx::last_indexof(wchar_t character, int start) const {
    return last_index(std::wstring_view(wvalue()), character, start);
}

int stringx::last_indexof(const stringx& pattern, int start) const {
    const auto search = [=](auto text, auto part) { return part.empty() ? -1 : last_index(text, part, start); };
    return has_known_encoding() ? on_side(search, pattern) : -1;
}

stringx stringx::substring(int start, int end) const {
    return on_side([&](auto text) {
        // `end` is exclusive here, unlike in the constructor that takes a range: 1 to 3 of "hello"
        // gives "el". The range 2 to 2 gives "hello" on the narrow side and an empty text on the
        // wide one, where an end before the start also gives an empty text.
        const bool inside = start >= 0 && end <= size_of(text) && start < (is_narrow() ? end : size_of(text));
        return copy_of(inside ? text.substr(start, std::max(end, start) - start) : text);
    });
}

stringx stringx::substring(int start) const {
    return substring(start, length());
}

stringx stringx::left(int count) const {
    return substring(0, count);
}

// A count above the length makes the start negative, for which `substring` returns the whole text.
stringx stringx::right(int count) const {
    return substring(length() - count);
}

// A count that runs past the end gives the whole text, not the remainder: `mid(3, 4)` of "hello"
// asks for 3 to 7 and returns "hello".
stringx stringx::mid(int start, int count) const {
    return count > length() || start > length() ? *this : substring(start, start + count);
}

stringx stringx::mid(int start) const {
    return substring(start);
}

stringx stringx::insert(const stringx& text, int position) const {
    if (position < 0 || position > length())
        return *this;
    return edited([=](auto& result, auto part) { result.insert(position, part); }, text);
}

// Overwrites as many characters as `text` has and grows the result when they run past the end:
// "XYZ" at 4 in "hello" gives "hellXYZ".
stringx stringx::replace(const stringx& text, int position) const {
    if (position < 0 || position > length())
        return *this;
    return edited([=](auto& result, auto part) { result.replace(position, part.size(), part); }, text);
}

// Looks at the narrow side whatever the encoding says. When that side or `from` is empty, or a
// pointer is null, the result is a copy of this object.
stringx stringx::replace(const char* from, const char* to) const {
    return from && *from && to && *value() ? with_all_replaced<char>(value(), from, to) : *this;
}

stringx stringx::replace(const wchar_t* from, const wchar_t* to) const {
    return from && *from && to && *wvalue() ? with_all_replaced<wchar_t>(wvalue(), from, to) : *this;
}

// Both ends are included: 1 to 3 taken out of "hello" leaves "ho". An `end` at or past the length
// changes nothing.
stringx stringx::remove(int start, int end) const {
    if (start < 0 || end >= length() || start > end)
        return *this;
    return edited([=](auto& text) { text.erase(start, end - start + 1); });
}

stringx stringx::reverse() const {
    return edited([](auto& text) { std::ranges::reverse(text); });
}

stringx stringx::ltrim() const {
    return on_side([](auto text) {
        while (!text.empty() && is_blank(text.front()))
            text.remove_prefix(1);
        return copy_of(text);
    });
}

stringx stringx::rtrim() const {
    return on_side([](auto text) {
        while (!text.empty() && is_blank(text.back()))
            text.remove_suffix(1);
        return copy_of(text);
    });
}

stringx stringx::trim() const {
    return rtrim().ltrim();
}

stringx stringx::upper() const {
    return edited([](auto& text) { std::ranges::transform(text, text.begin(), to_upper); });
}

stringx stringx::lower() const {
    return edited([](auto& text) { std::ranges::transform(text, text.begin(), to_lower); });
}

// A word begins at the start and after a space or a full stop, and its other letters are lowered:
// "the U.S. ARMY" becomes "The U.S. Army".
stringx stringx::capitalize() const {
    return edited([](auto& text) {
        bool begins_word = true;
        for (auto& c : text) {
            c = begins_word ? to_upper(c) : to_lower(c);
            begins_word = c == ' ' || c == '.';
        }
    });
}

stringx stringx::invert() const {
    return edited([](auto& text) {
        for (auto& c : text)
            c = c == to_upper(c) ? to_lower(c) : to_upper(c);
    });
}

// `text` contributes its side of this object's encoding, without conversion. A wide string built
// from a literal has an empty narrow side, so it adds nothing to a narrow one.
stringx stringx::operator+(const stringx& text) const {
    return edited([](auto& result, auto part) { result.append(part); }, text);
}

void stringx::concat(const stringx& text) {
    *this = *this + text;
}

stringx stringx::operator+=(const stringx& text) {
    concat(text);
    return *this;
}

void stringx::format(const char* pattern, ...) {
    // The extra character stays zero: `_vsnprintf` writes no terminator when it cuts the text at
    // the limit. Formatting into a separate buffer lets the arguments point into this object's own
    // text.
    std::string buffer(format_limit + 1, '\0');
    va_list arguments;
    va_start(arguments, pattern);
    _vsnprintf(buffer.data(), format_limit, pattern, arguments);
    va_end(arguments);
    *this = buffer.c_str();
}

void stringx::format(const wchar_t* pattern, ...) {
    std::wstring buffer(format_limit + 1, L'\0');
    va_list arguments;
    va_start(arguments, pattern);
    _vsnwprintf(buffer.data(), format_limit, pattern, arguments);
    va_end(arguments);
    *this = buffer.c_str();
}

void* stringx::get_buffer(int size) {
    const auto grow = [=](auto& storage) -> void* {
        const int length = size_of(std::basic_string_view(storage.c_str()));
        if (size != 0 && size < length)
            return nullptr;
        // Cutting to the text first drops what lies behind its first zero, so the second resize
        // fills the rest with zeros. For "hello", a size of 8 gives five characters and three
        // zeros, 3 gives null, and 0 gives the text as it is.
        storage.resize(length);
        storage.resize(std::max(size, length));
        return storage.data();
    };
    return is_narrow() ? grow(narrow_) : grow(wide_);
}

// Ends the use of the pointer from `get_buffer`: the text up to its first zero, or its first
// `length` characters if that is shorter, moves into new storage.
void stringx::release_buffer(int length) {
    *this = on_side([=](auto text) { return copy_of(length < 0 ? text : text.substr(0, length)); });
}

// Text that does not begin with a number gives 0, and a number beyond the range of int gives the
// nearest limit. `tolong` passes through here and has the same range.
int stringx::toint() const {
    return parse_int(is_narrow() ? from_ansi(value()) : wstr()).value_or(0);
}

long stringx::tolong() const {
    return toint();
}

float stringx::tofloat() const {
    return static_cast<float>(todouble());
}

double stringx::todouble() const {
    return parse_double(is_narrow() ? from_ansi(value()) : wstr()).value_or(0);
}

// Each length is measured on its own side, and then as many characters of the other's buffer on this side are
// compared. The two differ only for an argument of the other encoding.
bool stringx::equals(const stringx& other) const {
    const auto same = [](auto a, auto b) { return a == b.substr(0, a.size()); };
    return length() == other.length() && on_side(same, other);
}

bool stringx::equals_ignore_case(const stringx& other) const {
    const auto same = [](auto a, auto b) {
        return std::ranges::equal(a, b.substr(0, a.size()), {}, to_lower, to_lower);
    };
    return length() == other.length() && on_side(same, other);
}

// When `text` is the longer one, `left` returns this whole string, and the comparison then fails
// on the lengths.
bool stringx::starts_with(const stringx& text, bool ignore_case) const {
    const stringx head = left(text.length());
    return ignore_case ? head.equals_ignore_case(text) : head.equals(text);
}

bool stringx::ends_with(const stringx& text, bool ignore_case) const {
    const stringx tail = right(text.length());
    return ignore_case ? tail.equals_ignore_case(text) : tail.equals(text);
}

// The encoding has to match too, so a wide string is unequal to any narrow text, even when both
// are empty. Null equals nothing.
bool stringx::operator==(const char* text) const {
    return encoding_ == ASCII && text && std::string_view(value()) == text;
}

bool stringx::operator==(const wchar_t* text) const {
    return encoding_ == UNI_CODE && text && std::wstring_view(wvalue()) == text;
}

bool stringx::operator<(const stringx& other) const {
    return on_side([](auto a, auto b) { return a < b; }, other);
}

bool stringx::operator>(const stringx& other) const {
    return on_side([](auto a, auto b) { return a > b; }, other);
}
