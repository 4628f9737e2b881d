// The cue sheet beside a saved radio stream, one track for each title that arrived, indexed at the second of the
// file where it began. Any thread.
#pragma once

#include <string>
#include <vector>

// The sheet's path: the audio path with the extension "cue".
std::wstring stream_cue_path(const std::wstring& audio_path);

// False when a sheet of that name exists already, which is left alone, or when it cannot be written. At most 99
// tracks; titles cannot end their value or add a command.
bool write_stream_cue(const std::wstring& audio_path, const std::wstring& station,
                      const std::vector<std::wstring>& titles, const std::vector<double>& times);
