// The record by which playlists, the library, the players and the tools all speak of a track.
//
// The path of a track inside a container joins its parts with "|", the file on disk last:
//     member|archive
//     02|audio file|cue sheet
// A track of an audio CD is "cdda://<track>|<disc id>|<drive>.cda".
#pragma once

#include <cmath>
#include <optional>
#include <string>

class list_info {
public:
    // For texts that come from a component and may be null.
    static const std::wstring& set_owned_string(std::wstring& field, const wchar_t* value) {
        return field = value ? value : L"";
    }

    // A gain field reads 0 when the track has no such gain, as stored lists write it. A gain that is there is a value
    // whatever it reads: one of 0 dB is held as -0.0, which equals 0 and yet tells itself apart.
    static double gain_of(std::optional<double> decibels) {
        return !decibels ? 0.0 : *decibels == 0 ? -0.0 : *decibels;
    }
    static bool has_gain(double decibels) { return decibels != 0 || std::signbit(decibels); }
    // For a text: a gain of 0 dB reads "0.00", not "-0.00".
    static double printable_gain(double decibels) { return decibels == 0 ? 0.0 : decibels; }

    bool operator==(const list_info&) const = default;

    double length = 0; // seconds; 0 for network streams
    int channels = 0;
    int samplerate = 0;
    int bitrate = 0;       // kbit/s
    int track = 0;         // 0 when there is no number
    double track_gain = 0; // dB; see gain_of
    double track_peak = 0; // 1.0 is full scale
    double album_gain = 0;
    double album_peak = 0;
    bool subtrack = false; // an item inside a container
    std::wstring path;
    std::wstring display; // the playlist's formatted title, or a stream's title line
    std::wstring artist;
    std::wstring title;
    std::wstring album;
    std::wstring date;
    std::wstring genre;
    std::wstring entry_id; // given by the playlist that takes the record in
};
