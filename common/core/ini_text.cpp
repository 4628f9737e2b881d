#include "common/core/ini_text.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "common/core/byte_reader.h"
#include "common/core/text.h"

namespace {

constexpr std::string_view utf16_bom = "\xFF\xFE", utf16_big_endian_bom = "\xFE\xFF";
constexpr char line_break[] = "\r\n";

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

// The first '\r' or '\n', sixteen bytes at a time: the runtime's own search goes byte by byte, and a settings file may
// hold megabytes.
std::size_t line_end(std::string_view text) {
    const __m128i feed = _mm_set1_epi8('\n'), back = _mm_set1_epi8('\r');
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        if (const int breaks =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, feed), _mm_cmpeq_epi8(bytes, back))))
            return at + std::countr_zero(static_cast<unsigned>(breaks));
    }
    while (at < text.size() && !is_line_break(text[at]))
        ++at;
    return at;
}

// A line ends at either break. "\r\n" is one break here; the empty line that the profile functions see between its
// two characters holds nothing.
std::string_view take_line(std::string_view& text) {
    const std::size_t end = line_end(text);
    const std::string_view line = text.substr(0, end);
    std::size_t next = std::min(end + 1, text.size());
    if (next < text.size() && text[end] == '\r' && text[next] == '\n')
        ++next;
    text.remove_prefix(next);
    return line;
}

std::string on_one_line(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(line, is_line_break, ' ');
    return line;
}

char lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
}

// No line holds a line break, so these are all the blanks that `trimmed` drops. A byte-order mark before a line's
// content is none of it either: a file joined from two holds the second one's mark before its first line.
std::string_view without_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && (blank(text.front()) || text.starts_with(utf8_bom)))
        text.remove_prefix(blank(text.front()) ? 1 : utf8_bom.size());
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::uint32_t hash_of(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char letter : name)
        hash = (hash ^ static_cast<unsigned char>(lower(letter))) * 16777619u;
    return hash;
}

// The first of each name, trimmed and matched without regard to ASCII case, in an open-addressed table of at least
// twice as many slots as names. A slot holds a hash and a number that `name_at` turns back into the name, so that the
// table of a section of a hundred thousand keys stays small. The text is less than 4 GB (see read_file).
class name_table {
public:
    name_table() : name_table(0) {}
    explicit name_table(std::size_t expected) : slots_(std::bit_ceil(std::max<std::size_t>(8, 2 * expected))) {}

    // False where the name was there already.
    template <class Name_at>
    bool add(std::string_view name, std::uint32_t number, Name_at name_at) {
        const std::uint32_t hash = hash_of(name);
        slot& place = slot_of(name, hash, name_at);
        if (place.number != empty)
            return false;
        place = {hash, number};
        if (++count_ * 2 > slots_.size())
            grow();
        return true;
    }

    template <class Name_at>
    std::optional<std::uint32_t> find(std::string_view name, Name_at name_at) const {
        const slot& place = const_cast<name_table*>(this)->slot_of(name, hash_of(name), name_at);
        return place.number == empty ? std::nullopt : std::optional(place.number);
    }

private:
    static constexpr std::uint32_t empty = ~0u;

    struct slot {
        std::uint32_t hash = 0;
        std::uint32_t number = empty;
    };

    template <class Name_at>
    slot& slot_of(std::string_view name, std::uint32_t hash, Name_at name_at) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
            slot& place = slots_[index];
            if (place.number == empty || (place.hash == hash && equal_ignoring_case(name_at(place.number), name)))
                return place;
        }
    }

    void grow() {
        std::vector<slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const slot& place : old) {
            std::size_t index = place.hash & mask;
            while (place.number != empty && slots_[index].number != empty)
                index = (index + 1) & mask;
            if (place.number != empty)
                slots_[index] = place;
        }
    }

    std::vector<slot> slots_;
    std::size_t count_ = 0;
};

// The name between the brackets of a section line; without a closing bracket, all that follows the opening one.
std::string_view section_name(std::string_view content) {
    return without_blanks(content.substr(1, content.rfind(']') - 1));
}

// The key of a value line, and what follows its first '='.
std::string_view key_of(std::string_view line) {
    return without_blanks(line.substr(0, line.find('=')));
}

} // namespace

// Views into the text: the first section of each name, and of those asked for, the first value of each key.
struct ini_text::index {
    struct section {
        std::string_view header;
        std::string_view body; // the lines up to the next section line
        bool keys_read = false;
        name_table keys; // numbered by where their lines start in the body
        std::string_view last_value_line;

        std::string_view line_at(std::uint32_t start) const {
            const std::string_view rest = body.substr(start);
            return rest.substr(0, line_end(rest));
        }
    };

    explicit index(std::string_view text) {
        while (!text.empty()) {
            const std::string_view line = take_line(text);
            const std::string_view content = without_blanks(line);
            if (!content.starts_with('['))
                continue;
            if (!sections.empty() && sections.back().body.data() + sections.back().body.size() > line.data())
                sections.back().body =
                    std::string_view(sections.back().body.data(), line.data() - sections.back().body.data());
            if (names.add(section_name(content), static_cast<std::uint32_t>(sections.size()),
                          [this](std::uint32_t number) { return name_of(number); }))
                sections.push_back(section{line, text});
        }
    }

    section* find(std::string_view name) {
        const std::optional<std::uint32_t> number =
            names.find(trimmed(name), [this](std::uint32_t number) { return name_of(number); });
        if (!number)
            return nullptr;
        section& found = sections[*number];
        if (!found.keys_read)
            read_keys(found);
        return &found;
    }

    static void read_keys(section& found) {
        found.keys_read = true;
        found.last_value_line = found.header;
        found.keys = name_table(std::count(found.body.begin(), found.body.end(), '\n'));
        const auto name_at = [&found](std::uint32_t start) { return key_of(found.line_at(start)); };
        for (std::string_view rest = found.body; !rest.empty();) {
            const std::string_view line = take_line(rest);
            const std::size_t equals = std::find(line.begin(), line.end(), '=') - line.begin();
            if (equals == line.size() || without_blanks(line).starts_with(';'))
                continue;
            found.last_value_line = line;
            found.keys.add(without_blanks(line.substr(0, equals)),
                           static_cast<std::uint32_t>(line.data() - found.body.data()), name_at);
        }
    }

    std::string_view name_of(std::uint32_t number) const {
        return section_name(without_blanks(sections[number].header));
    }

    name_table names;
    std::vector<section> sections;
};

ini_text::ini_text(std::string bytes) : bytes_(std::move(bytes)) {
    // An editor may have saved the file as UTF-16, in either byte order.
    byte_reader in(bytes_);
    const bool little_endian = in.skip_magic(utf16_bom);
    if (little_endian || in.skip_magic(utf16_big_endian_bom)) {
        std::wstring wide;
        wide.reserve(in.remaining() / sizeof(wchar_t));
        while (in.remaining() >= sizeof(wchar_t))
            wide += little_endian ? in.u16_le() : in.u16_be();
        bytes_ = to_utf8(wide);
    }
}

ini_text::ini_text(ini_text&&) noexcept = default;
ini_text& ini_text::operator=(ini_text&&) noexcept = default;
ini_text::~ini_text() = default;

std::optional<std::string_view> ini_text::get(std::string_view section, std::string_view key) const {
    const auto value = locate(section, key).value;
    return value ? std::optional(trimmed(*value)) : std::nullopt;
}

bool ini_text::holds(std::string_view section, std::string_view key, std::string_view value) const {
    const auto found = locate(section, key).value;
    return found && *found == on_one_line(value);
}

void ini_text::set(std::string_view section, std::string_view key, std::string_view value) {
    const location found = locate(section, key);
    const std::string entry = on_one_line(key) + '=' + on_one_line(value);
    if (found.value) {
        bytes_.replace(offset_of(*found.value), found.value->size(), on_one_line(value));
    } else if (const auto& last = found.last_line_of_section) {
        bytes_.insert(offset_of(*last) + last->size(), line_break + entry);
    } else {
        if (!bytes_.empty() && !bytes_.ends_with('\n'))
            bytes_ += line_break;
        bytes_ += '[' + on_one_line(section) + ']' + line_break + entry + line_break;
    }
    index_.reset();
}

ini_text::location ini_text::locate(std::string_view section, std::string_view key) const {
    if (!index_) {
        std::string_view text = bytes_;
        if (text.starts_with(utf8_bom))
            text.remove_prefix(utf8_bom.size());
        index_ = std::make_unique<index>(text);
    }
    const index::section* found = index_->find(section);
    if (!found)
        return {};
    const auto name_at = [found](std::uint32_t start) { return key_of(found->line_at(start)); };
    const std::optional<std::uint32_t> start = found->keys.find(trimmed(key), name_at);
    if (!start)
        return {std::nullopt, found->last_value_line};
    const std::string_view line = found->line_at(*start);
    return {line.substr(line.find('=') + 1), found->last_value_line};
}
