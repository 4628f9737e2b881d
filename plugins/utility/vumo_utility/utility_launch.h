// Turns an entry's target and a track into what the shell starts. The track's texts are data only: they never choose
// the program, never add an argument of their own, and are percent-encoded inside web addresses. Any thread.
#pragma once

#include "contracts/list_info.h"

#include <optional>
#include <string>

struct shell_launch {
    std::wstring file;
    std::wstring parameters; // a command line, its arguments quoted as Windows programs read them
    bool operator==(const shell_launch&) const = default;
};

// Nullopt when nothing is to be started: the target formats to nothing for this track.
std::optional<shell_launch> launch_of(const std::wstring& target, const list_info& track);

// Runs the entry for the track through the shell.
void run_entry(const std::wstring& target, const list_info& track);

// The text as one argument of a Windows command line.
std::wstring quoted_argument(const std::wstring& text);
