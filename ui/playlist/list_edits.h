// Changes to a playlist that take more than one of its operations. Each takes time in proportion to the rows it spans.
#pragma once

#include "common/ui/unread_paths.h"

#include <windows.h>

#include <span>
#include <string>
#include <vector>

class list_info;
class play_manager;
class playlist;

// Moves the entries of `rows`, which ascend, by the same distance; the others keep their order. Returns the distance,
// which is shorter than `delta` where the list ends.
int move_entries(playlist& list, std::span<const int> rows, int delta);

void remove_entries(playlist& list, std::span<list_info* const> entries);
void keep_only(playlist& list, std::span<list_info* const> entries);

// Puts files, folders with all below them, and addresses into the active playlist, in their order: before `row`, or
// with -1 at the end. Dispatches messages between them, and ends early if the playlist is removed meanwhile.
unread_paths put_paths(play_manager& player, std::span<const std::wstring> paths, int row);

// The folders, each once and with its final backslash, in which the entries' files lie.
std::vector<std::wstring> folders_of(std::span<list_info* const> entries);
