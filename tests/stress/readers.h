// Each does with a file all that the player may do with it, and accepts any answer.
#pragma once

#include <string>

// Lists, plays and seeks in its tracks, then reads their tags and writes them.
void use_tracks(const std::wstring& file);
// Adds it to a playlist, which is then saved in the player's own format.
void use_playlist(const std::wstring& file);
// Plays from a server that answers with the file's bytes.
void use_reply(const std::wstring& file);
// Saves what a station sends, as the stream ripper does, with its titles.
void use_ripper_reply(const std::wstring& file);
// Asks a CDDB server that answers with the file's bytes for its sites, a query and an entry.
void use_cddb_reply(const std::wstring& file);
void use_settings(const std::wstring& file);
// Cuts it into tracks with the extractor of its format, without decoding.
void use_extracts(const std::wstring& file);
// Each is taken as the player's own file of that kind, from which menus are built and keys bound.
void use_menu_file(const std::wstring& file);
void use_action_file(const std::wstring& file);
void use_hotkey_file(const std::wstring& file);
void use_presets(const std::wstring& file);
// Re-reads its tag, or its cue tracks, in legacy charsets from the playlist menu.
void use_legacy_charsets(const std::wstring& file);
// Loads it as the media library's file, changes an entry and saves it.
void use_library(const std::wstring& file);
// As the favourite albums, the favourite stations and the saved search, each in its own file.
void use_library_data(const std::wstring& file);
// As the bind folders' file: lists, collects, adds and deletes.
void use_bind_folders(const std::wstring& file);
// As the internal broadcast server's "icecast.xml", with which the server then serves a request.
void use_cast_server_settings(const std::wstring& file);
// Fetches it as the answer of each internet-radio directory, from a server that answers with the file's bytes.
void use_directory_answer(const std::wstring& file);
// Logs in as a broadcast source to a server that answers with the file's bytes, and reads them as a status page.
void use_server_answer(const std::wstring& file);
// Sends it to the internal broadcast server twice, as a source and then as whatever it reads as.
void use_cast_request(const std::wstring& file);
