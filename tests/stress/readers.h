// Each does with a file all that the player may do with it, and accepts any answer.
#pragma once

#include <string>

// Lists, plays and seeks in its tracks, then reads their tags and writes them.
void use_tracks(const std::wstring& file);
// Adds it to a playlist, which is then saved in the player's own format.
void use_playlist(const std::wstring& file);
// Plays from a server that answers with the file's bytes.
void use_reply(const std::wstring& file);
// Asks a CDDB server that answers with the file's bytes for its sites, a query and an entry.
void use_cddb_reply(const std::wstring& file);
void use_settings(const std::wstring& file);
void use_presets(const std::wstring& file);
