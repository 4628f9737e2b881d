// Cuts the silence at the start and at the end of each track of an album conversion, so that the tracks follow each
// other without gaps. Only the head and the tail of a track are looked at; whatever lies between their first and last
// loud window passes, also a quiet passage. Called by one worker thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "tools/convert/silence_settings.h"

#include <memory>
#include <optional>
#include <vector>

class gain_analysis;

class convert_silence_remover {
public:
    explicit convert_silence_remover(const silence_settings& settings);
    ~convert_silence_remover();

    // `duration` in seconds; 0 when it is unknown, which leaves the track as it is.
    void start_track(double duration);
    // The bytes to pass on, valid until the next call. After `end_of_stream` a call without data hands out the rest
    // of the track.
    std::vector<char>& process(const audio_format& format, const char* data, int bytes);
    void end_of_stream();

private:
    enum class phase { head, middle, tail };

    void begin(const audio_format& format);
    void feed(const char* data, int bytes);
    void analyse_windows();
    bool is_loud(const char* window);
    void release_head();
    void clear_held();

    silence_settings settings_;
    double duration_ = 0;
    bool first_block_ = true;
    bool active_ = false;
    bool ended_ = false;
    audio_format format_;
    int window_bytes_ = 0;
    long long fed_bytes_ = 0;
    phase phase_ = phase::head;
    // The head or the tail, as far as it has come; windows are counted from its start.
    std::vector<char> held_;
    std::size_t analysed_ = 0;
    std::optional<std::size_t> first_loud_;
    std::size_t loud_end_ = 0;
    bool head_released_ = false;
    std::vector<char> pending_;
    std::vector<char> output_;
    std::vector<double> samples_;
    std::unique_ptr<gain_analysis> loudness_;
};
