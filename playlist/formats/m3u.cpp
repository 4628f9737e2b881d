#include "playlist/formats/m3u.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/entry_paths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

constexpr std::size_t piece_size = 4095;
// Windows takes no path of more than 32,767 UTF-16 units, and no encoding needs more than three bytes for one. A
// longer line is no path, and is skipped without being held.
constexpr std::size_t longest_line = 3 * 32767;
constexpr std::size_t shown_size = 60;

// Fills the buffer with the next bytes of the list; 0 at its end.
using piece_reader = std::function<std::size_t(std::span<char>)>;

bool is_ascii(std::string_view bytes) {
    return std::ranges::all_of(bytes, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Turns UTF-16 and UTF-32 into UTF-8 a piece at a time, so that one way of reading lines serves every encoding. A code
// unit or a surrogate pair that a piece cuts waits for the next piece.
class wide_pieces {
public:
    explicit wide_pieces(file_encoding encoding) : encoding_(encoding) {}

    std::string convert(std::string_view bytes, bool last) {
        pending_.append(bytes);
        std::wstring units = from_wide_units(pending_, encoding_);
        std::size_t used = pending_.size() - pending_.size() % unit_size(encoding_);
        if (!last && !units.empty() && IS_HIGH_SURROGATE(units.back())) {
            units.pop_back();
            used -= unit_size(encoding_);
        }
        pending_.erase(0, used);
        return to_utf8(units);
    }

private:
    const file_encoding encoding_;
    std::string pending_;
};

// Takes the bytes of a list in pieces of any size and keeps its paths. A byte order mark says that the list is UTF-8;
// without one, the lines that it holds tell UTF-8 from the code page.
class m3u_parser {
public:
    void take(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find_first_of("\r\n");
            const std::string_view part = bytes.substr(0, end);
            if (line_.size() + part.size() > longest_line)
                skip_line();
            else if (!skipping_)
                line_.append(part);
            if (end == bytes.npos)
                return;
            end_line();
            bytes.remove_prefix(end + 1);
        }
    }

    std::vector<listed_entry> finish() {
        end_line();
        const bool unmarked_utf8 = has_non_ascii_ && all_utf8_;
        std::vector<listed_entry> entries;
        for (const auto& [bytes, marked, whole] : paths_) {
            std::wstring text = marked || unmarked_utf8 ? from_utf8(bytes) : from_ansi(bytes);
            entries.push_back(whole ? listed_entry{std::move(text)} : listed_entry{.path = {}, .text = text + L"…"});
        }
        return entries;
    }

private:
    void skip_line() {
        // Its start, to name it by.
        if (!skipping_)
            paths_.push_back({line_.substr(0, shown_size), marked_, false});
        skipping_ = true;
        std::string().swap(line_);
    }

    void end_line() {
        if (!skipping_)
            read_line(line_);
        skipping_ = false;
        line_.clear();
    }

    void read_line(std::string_view line) {
        line = line.substr(0, line.find_last_not_of(" \t\r\v\f") + 1);
        if (!is_ascii(line)) {
            has_non_ascii_ = true;
            all_utf8_ = all_utf8_ && is_valid_utf8(line);
        }
        // The first line that is long enough to tell decides.
        if (!decided_ && line.starts_with(utf8_bom)) {
            decided_ = marked_ = true;
            line.remove_prefix(utf8_bom.size());
        } else if (line.size() > utf8_bom.size()) {
            decided_ = true;
        }
        // Lists joined from others keep their marks in the middle.
        while (line.starts_with(utf8_bom))
            line.remove_prefix(utf8_bom.size());
        if (!line.empty() && !line.starts_with('#'))
            paths_.push_back({std::string(line), marked_, true});
    }

    std::string line_;
    bool skipping_ = false;
    bool decided_ = false, marked_ = false;
    bool has_non_ascii_ = false, all_utf8_ = true;
    struct listed_line {
        std::string bytes;
        bool marked; // whether a mark made it UTF-8
        bool whole;  // false for a line too long to be a path
    };
    std::vector<listed_line> paths_;
};

std::vector<listed_entry> read_m3u(const piece_reader& read) {
    m3u_parser parser;
    std::optional<wide_pieces> wide;
    std::array<char, piece_size> piece;
    for (bool first = true;; first = false) {
        std::string_view bytes(piece.data(), read(piece));
        if (first) {
            const text_form form = form_at_start(bytes);
            if (is_wide(form.encoding)) {
                wide.emplace(form.encoding);
                bytes.remove_prefix(mark_of(form).size());
                parser.take(utf8_bom);
            }
        }
        parser.take(wide ? wide->convert(bytes, bytes.empty()) : std::string(bytes));
        if (bytes.empty())
            return parser.finish();
    }
}

bool write_lines(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder, bool utf8) {
    file_replacement file(path);
    if (utf8 && !entries.empty())
        file.write(utf8_bom);
    for (const list_info* entry : entries) {
        const std::wstring line = make_relative_path(folder, entry->path);
        file.write_line(utf8 ? to_utf8(line) : to_ansi(line));
    }
    return file.commit();
}

} // namespace

bool m3u_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"m3u", L"m3u8"});
}

std::optional<std::vector<listed_entry>> m3u_reader::parse(std::string_view bytes) const {
    return read_m3u([&](std::span<char> piece) {
        const std::size_t size = std::min(piece.size(), bytes.size());
        std::memcpy(piece.data(), bytes.data(), size);
        bytes.remove_prefix(size);
        return size;
    });
}

std::optional<std::vector<listed_entry>> m3u_reader::parse_file(const std::wstring& path) const {
    const unique_handle file = open_for_reading(path);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > LONGLONG(max_local_size))
        return std::nullopt;
    bool failed = false;
    std::vector<listed_entry> entries = read_m3u([&](std::span<char> piece) -> std::size_t {
        DWORD count = 0;
        failed = failed || !ReadFile(file.get(), piece.data(), DWORD(piece.size()), &count, nullptr);
        return failed ? 0 : count;
    });
    return failed ? std::nullopt : std::optional(std::move(entries));
}

bool write_m3u(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    // A name that the code page cannot hold would come back as "?". Then the whole list is written as M3U8 is, which
    // the readers of both know by its mark.
    const bool fits = std::ranges::all_of(
        entries, [&](const list_info* entry) { return fits_ansi(make_relative_path(folder, entry->path)); });
    return write_lines(path, entries, folder, !fits);
}

bool write_m3u8(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    return write_lines(path, entries, folder, true);
}
