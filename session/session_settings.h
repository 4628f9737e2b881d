// Every option of broadcasting, recording and capture, as one set of process-wide values. They are read once by
// `on_init`, changed by the preference pages and windows on the UI thread, read by the playback, engine, capture and
// broadcast threads, and written back once by `on_quit`: each of them takes what it needs from the holder.
#pragma once

#include "common/core/shared_settings.h"

#include <string>
#include <vector>

// What recording and broadcasting each keep of their own: where a saved file goes, and the levels of the mix.
struct session_kind_settings {
    std::wstring folder;
    std::wstring file;
    std::wstring encoder;
    int fade_music_volume = 200;
    int fade_duration = 2000;
    int music_volume = -1;
    int voice_volume = 400;
    int mixer = 0;
    int mixer_volume = 400;
    int mixing = 0;
};

struct session_settings {
    int capture_type = 0;
    int capture_device = 0;
    int capture_priority = 3;
    int capture_playback_wave = -1;
    int capture_playback_microphone = -1;
    int capture_record_microphone = -1;

    bool record_fade = false;
    int record_fade_length = 2000;
    bool record_pause_fade = false;
    int record_pause_fade_length = 2000;
    bool record_remove_silence = false;
    int record_remove_silence_db = -40;
    session_kind_settings record;

    int cast_server_type = 0;
    std::wstring cast_address;
    int cast_port = 8000;
    int cast_client = 100;
    std::wstring cast_password;
    std::wstring cast_mount;
    std::wstring cast_name;
    std::wstring cast_homepage;
    std::wstring cast_genre;
    std::wstring cast_description;
    bool cast_save = false;
    std::wstring cast_title;
    std::vector<std::wstring> cast_titles;
    bool cast_reconnect = true;
    std::vector<std::wstring> cast_metas;
    int cast_meta_time = 1;
    session_kind_settings cast;
};

inline shared_settings<session_settings> settings;

inline constexpr wchar_t default_password[] = L"tobrakil";
inline constexpr wchar_t default_encoder[] = L"vumo_enc_lame.dll";
inline constexpr wchar_t default_cast_title[] =
    L"$if2(%artist%,join(%artist%,\" - \"))$if(%title%,%title%,fname(%file%))";
inline constexpr wchar_t name_by_date_and_time[] = L"날짜+시간(yyyy-mm-dd hh:mm:ss)";
inline constexpr wchar_t name_by_date[] = L"날짜((yyyy-mm-dd)";
inline constexpr wchar_t name_by_time[] = L"시간(hh:mm:ss)";

// The default folder of recordings and saved broadcasts, as `default_media_folder` finds it. A function of this
// library's own, so that a table of settings can name it.
std::wstring documents_music_folder();
// The first IPv4 address of this computer's own name, or empty: the default address of the internal server.
std::wstring local_address();
// The priority of a capture thread while it captures, from "capture_priority" (0 normal to 3 time-critical).
int capture_thread_priority();

// The section is the file name of this library. The keys whose defaults come from the sound card's mixer get them
// from `settle_mixer_defaults`, which whatever uses a session or the mixer calls first; saving calls it too.
void load_session_settings();
void settle_mixer_defaults();
void save_session_settings();
// "cast_address", when the file had none, is the local address, looked up by the first broadcast, cast page or save.
void settle_cast_address();
// "record_folder" and "cast_folder", when the file had none, are `documents_music_folder`, found by the first
// recording, broadcast, their pages or the save.
void settle_media_folders();

// The password is kept in the file as "dpapi:" and the hexadecimal bytes that CryptProtectData gives for the user;
// a value without that prefix is taken as the password itself.
std::wstring protect_password(const std::wstring& password);
std::wstring unprotect_password(const std::wstring& stored);
