// Reading and rewriting a `stream` the way decoders and tags need to.
#pragma once

#include "contracts/stream.h"

#include <limits>

class file_replacement;

// A stream that a parser searches. Once it has read `allowance` bytes without finding what it looks for, the stream
// reads as ended: a hole or damage then costs no more than that, where searching all of it would keep the reader from
// answering.
struct bounded_source {
    static constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

    stream* source;
    std::int64_t allowance = unbounded;
};

// How much of a station a decoder reads in search of audio of its format, at the start or again after damage, before it
// gives the station up: one that sends something else under that name is then said before the listener has waited
// long, and a real station brings a frame much sooner.
inline constexpr int station_search_bytes = 64 * 1024;

// At least one byte, or 0 at the end. On a network stream it waits for that, which the stream's own patience bounds.
int read_some(stream& source, void* buffer, int bytes);
// The same, within the allowance, which it uses up: 0 once it is spent.
int read_some(bounded_source& source, void* buffer, int bytes);
// Shorter only at the end.
std::string read_bytes(stream& source, std::size_t count);
std::string peek_bytes(stream& source, int count);

// The size of an ID3v2 tag that comes next, which is left to be read; 0 without one.
std::int64_t id3v2_tag_size(stream& source);
// Moves past an ID3v2 tag, if one comes next, and returns its size.
std::int64_t skip_id3v2_tag(stream& source);

bool is_writable_file(stream& source);
// False when the stream has fewer bytes.
bool copy_range(stream& source, std::int64_t start, std::int64_t end, file_replacement& target);
// Commits the replacement of the file that `source` reads, and has `source` read the new file.
bool commit_under(stream& source, file_replacement& replacement);
