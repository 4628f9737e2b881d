// The cue sheet beside an album file, which names the source tracks that the file joins and where each begins. The
// values the tracks share are said once at the top.
#pragma once

#include "contracts/list_info.h"

#include <span>
#include <string>

// Ninety-nine tracks at most, as the format allows. In UTF-8 with the mark when asked, or when the code page cannot
// hold the file's name or a text of a track.
std::string album_cue_text(const std::wstring& audio_path, std::span<const list_info* const> tracks, bool utf8);
// Beside the audio file, named like it with the extension "cue"; "(1)" is added until the name is free, so that no
// sheet is written over. The path written, or "" when there are no tracks or the file cannot be made.
std::wstring write_album_cue_sheet(const std::wstring& audio_path, std::span<const list_info* const> tracks, bool utf8);
