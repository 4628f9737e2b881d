// The options of the playback engine. Safe on any thread; values that are read together were set together.
#pragma once

#include "contracts/component.h"

#include <string>

enum class playback_priority : int { normal = 0, above_normal = 1, highest = 2, time_critical = 3 };

// How the silence remover measures the level of a window.
enum class silence_method : int { peak = 0, loudness = 1 };

class playback_settings : public component {
public:
    static constexpr GUID kind = make_guid("{0AA91ED0-FF8D-4F91-9676-5A9CD835D517}");

    virtual std::wstring get_mpeg_decoder() = 0;
    virtual void set_mpeg_decoder(const wchar_t* name) = 0;
    // What the decoders of the main player are asked for: the arguments of `input::open`.
    virtual int get_resolution() = 0;
    virtual void set_resolution(int resolution) = 0;
    virtual int get_dither() = 0;
    virtual void set_dither(int dither) = 0;
    virtual playback_priority get_priority() = 0;
    virtual void set_priority(playback_priority priority) = 0;
    virtual std::wstring get_output() = 0;
    virtual void set_output(const wchar_t* name) = 0;

    // Between tracks that follow by themselves: a negative length overlaps them, a positive one is a gap.
    virtual void get_auto_cross(bool& enable, int& length_ms) = 0;
    virtual void set_auto_cross(bool enable, int length_ms) = 0;
    // When the user changes the track: a negative length lets the old one play out.
    virtual void get_force_cross(bool& enable, int& length_ms) = 0;
    virtual void set_force_cross(bool enable, int length_ms) = 0;
    virtual void get_fade(bool& enable, int& length_ms) = 0;
    virtual void set_fade(bool enable, int length_ms) = 0;
    virtual void get_seek_fade(bool& enable, int& length_ms) = 0;
    virtual void set_seek_fade(bool enable, int length_ms) = 0;
    // `length_ms` is how much of a track's head and tail is examined.
    virtual void get_remove_silence(bool& enable, silence_method& method, int& window_ms, double& threshold_db,
                                    int& length_ms) = 0;
    virtual void set_remove_silence(bool enable, silence_method method, int window_ms, double threshold_db,
                                    int length_ms) = 0;
    // Whether and how often `play_callback::on_visual` is sent.
    virtual void get_visual(bool& enable, int& length_ms) = 0;
    virtual void set_visual(bool enable, int length_ms) = 0;
};
