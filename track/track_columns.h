// The columns in which both track windows list tracks. UI thread.
#pragma once

class list_ctrl;

// Where the hidden column of the track's path stands: the editor keeps it first, the splitter last.
enum class path_column { first, last };

// Track, start, length, title, artist, album, year and genre, with the path column before or after them.
void insert_track_columns(list_ctrl& rows, path_column path);
