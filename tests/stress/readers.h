// Each does with a file all that the player may do with it, and accepts any answer.
#pragma once

#include <string>

// Lists, plays and seeks in its tracks, then reads their tags and writes them.
void use_tracks(const std::wstring& file);
// Adds it to a playlist, which is then saved in the player's own format.
void use_playlist(const std::wstring& file);
// Plays from a server that answers with the file's bytes.
void use_reply(const std::wstring& file);
void use_settings(const std::wstring& file);
// Cuts it into tracks with the extractor of its format, without decoding.
void use_extracts(const std::wstring& file);
void use_presets(const std::wstring& file);
