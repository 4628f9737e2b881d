// How album conversions find the silence at both ends of each track. Written by the silence dialog and read when a
// run begins, both on the UI thread; stored with the convert window's settings.
#pragma once

struct silence_settings {
    bool peak_level = false; // else the loudness after the ReplayGain ear filters
    int window_ms = 100;     // below 60 turns the removal off
    int cut_db = -40;        // a window at or below it is quiet
    int region_ms = 5000;    // the head and the tail of each track that are looked at
};

silence_settings& current_silence_settings();
