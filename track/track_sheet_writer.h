// Writes the track list of the track editor as a cue sheet that the sheet reader takes back as it stood: the album's
// common texts first, then one FILE line for each run of tracks of one audio file, and each track's start counted from
// the start of its file.
#pragma once

#include "contracts/list_info.h"

#include <map>
#include <span>
#include <string>

// The cue sheet can number 99 tracks; those after are left out.
constexpr std::size_t most_sheet_tracks = 99;

// Where the first track of an audio file begins, when that is not at 0 s; by the lower-case FILE name.
using file_offsets = std::map<std::wstring, double>;

// `file_names` gives the FILE line of each track. Nothing for no tracks. The text is UTF-8, with its mark, when `utf8`
// asks for it or when the code page cannot hold a text.
std::string track_sheet_bytes(std::span<const std::wstring> file_names, std::span<const list_info> tracks, bool utf8,
                              const file_offsets& offsets = {});

// Writes to `path`, its extension made "cue". False, with nothing written, for no tracks or a file that cannot be
// written.
bool write_track_sheet(const std::wstring& path, std::span<const std::wstring> file_names,
                       std::span<const list_info> tracks, bool utf8, const file_offsets& offsets = {});
