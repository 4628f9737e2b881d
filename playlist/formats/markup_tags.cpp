/*
 * Turns loosely written markup into a list of tags. markup_tags calls next() of one tag_scanner
 * until it gives nothing; next() finds a "<", passes over comments and the like, then reads the
 * name and the attributes, whose values go through resolve_references. The scanner's methods share
 * the position at_ in text_, and each leaves it where the following one has to go on. The
 * `written` of a tag is a view into the text passed in, so that text must outlive the tags.
 */
#include "playlist/formats/markup_tags.h"

#include "common/core/text.h"

#include <charconv>

namespace {

constexpr std::pair<std::wstring_view, const wchar_t*> named_references[] = {
    {L"amp", L"&"}, {L"apos", L"'"}, {L"quot", L"\""}, {L"lt", L"<"}, {L"gt", L">"},
};
// The longest form has 12 characters, and std::size counts the terminator too, so the search for
// ";" covers 13. This bounds the look ahead from a stray "&" in a long text.
constexpr std::size_t longest_reference = std::size(L"&#x0010FFFF;");

std::wstring utf16_of(unsigned code) {
    if (code == 0 || code > 0x10FFFF)
        return {};
    if (code <= 0xFFFF)
        return {wchar_t(code)};
    code -= 0x10000;
    return {wchar_t(0xD800 + (code >> 10)), wchar_t(0xDC00 + (code & 0x3FF))};
}

// Empty when the name is no reference.
std::wstring meaning_of(std::wstring_view name) {
    for (auto [known, meaning] : named_references)
        if (name == known)
            return meaning;
    if (!name.starts_with(L'#'))
        return {};
    // Only a small "x" stands for base 16: "#X41" leaves "X41" to be read in base 10, which stops
    // at its first character and so is no reference.
    bool hexadecimal = name.starts_with(L"#x");
    std::string digits = to_utf8(name.substr(hexadecimal ? 2 : 1));
    const char* end = digits.data() + digits.size();
    unsigned code = 0;
    return std::from_chars(digits.data(), end, code, hexadecimal ? 16 : 10).ptr == end ? utf16_of(code) : L"";
}

constexpr std::wstring_view blanks = L" \t\r\n";

class tag_scanner {
public:
    explicit tag_scanner(std::wstring_view text) : text_(text) {}

    std::optional<markup_tag> next() {
        while (skip_to(L"<")) {
            const std::size_t start = at_;
            if (skip_unless_tag())
                continue;
            markup_tag tag;
            tag.closing = take(L"/");
            tag.name = lower_case(take_name());
            if (tag.name.empty()) {
                // A "<" without a name, as in "a < b", is plain text. Going back to just behind it
                // gives up a "/" already taken, yet still lies beyond `start`, so the loop comes
                // to an end.
                at_ = start + 1;
                continue;
            }
            read_attributes(tag);
            tag.written = text_.substr(start, at_ - start);
            return tag;
        }
        return std::nullopt;
    }

private:
    // Passes over a comment, a declaration, a processing instruction or a section of character data whole.
    bool skip_unless_tag() {
        // The first match counts, so the bare "<!" stands last: ahead of "<!--" it would end "<!--
        // a > b -->" at the first ">". A section that is never closed takes the rest of the text.
        constexpr std::pair<std::wstring_view, std::wstring_view> skipped[] = {
            {L"<!--", L"-->"}, {L"<![CDATA[", L"]]>"}, {L"<?", L"?>"}, {L"<!", L">"}};
        for (auto [begin, end] : skipped) {
            if (rest().starts_with(begin)) {
                at_ += begin.size();
                if (skip_to(end))
                    at_ += end.size();
                return true;
            }
        }
        ++at_;
        return false;
    }

    void read_attributes(markup_tag& tag) {
        while (at_ < text_.size()) {
            skip_blanks();
            if (take(L">"))
                return;
            if (take(L"/>")) {
                tag.self_closing = true;
                return;
            }
            std::wstring name = lower_case(take_name());
            if (name.empty()) {
                // Steps over a character that can begin no name, such as a stray quote. After
                // trailing blanks at the end of the text, at_ comes to lie one past the size: the
                // loop stops, substr in next() clips the span, and skip_to sets at_ back.
                ++at_;
                continue;
            }
            skip_blanks();
            // Stays empty for a name without "=", which attribute() still tells from a missing
            // one.
            std::wstring value;
            if (take(L"=")) {
                skip_blanks();
                value = resolve_references(take_value());
            }
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    std::wstring_view take_value() {
        if (rest().starts_with(L'"') || rest().starts_with(L'\'')) {
            const wchar_t quote = text_[at_++];
            // Without a closing quote the value runs to the end of the text. Inside quotes a ">"
            // does not end the tag.
            const std::size_t end = std::min(text_.find(quote, at_), text_.size());
            std::wstring_view value = text_.substr(at_, end - at_);
            at_ = std::min(end + 1, text_.size());
            return value;
        }
        const std::size_t start = at_;
        // A "/" ends the value only when ">" follows: C:/a.mp3/> gives "C:/a.mp3" and leaves "/>"
        // for read_attributes to see.
        while (at_ < text_.size() && blanks.find(text_[at_]) == blanks.npos && text_[at_] != L'>' &&
               !rest().starts_with(L"/>"))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    std::wstring_view take_name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && blanks.find(text_[at_]) == blanks.npos &&
               std::wstring_view(L"<>/=\"'").find(text_[at_]) == std::wstring_view::npos)
            ++at_;
        return text_.substr(start, at_ - start);
    }

    bool take(std::wstring_view part) {
        if (!rest().starts_with(part))
            return false;
        at_ += part.size();
        return true;
    }

    // False, at the end, when there is none.
    bool skip_to(std::wstring_view part) {
        // Stops in front of the part, not behind it; skip_unless_tag adds the length itself.
        at_ = std::min(text_.find(part, at_), text_.size());
        return at_ < text_.size();
    }

    void skip_blanks() { at_ = std::min(text_.find_first_not_of(blanks, at_), text_.size()); }

    std::wstring_view rest() const { return text_.substr(at_); }

    std::wstring_view text_;
    std::size_t at_ = 0;
};

} // namespace

// Compares exactly, so `name` has to be in lower case, as the scanner stores names. Of repeated
// attributes the first counts.
std::optional<std::wstring> markup_tag::attribute(std::wstring_view name) const {
    for (const auto& [known, value] : attributes)
        if (known == name)
            return value;
    return std::nullopt;
}

std::vector<markup_tag> markup_tags(std::wstring_view text) {
    std::vector<markup_tag> tags;
    tag_scanner in(text);
    while (std::optional<markup_tag> tag = in.next())
        tags.push_back(std::move(*tag));
    return tags;
}

std::wstring resolve_references(std::wstring_view text) {
    std::wstring result;
    while (!text.empty()) {
        std::size_t end = text[0] == L'&' ? text.substr(0, longest_reference).find(L';') : text.npos;
        std::wstring meaning = end == text.npos ? L"" : meaning_of(text.substr(1, end - 1));
        result += meaning.empty() ? text.substr(0, 1) : meaning;
        text.remove_prefix(meaning.empty() ? 1 : end + 1);
    }
    return result;
}
