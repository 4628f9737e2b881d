// A decoder: turns a stream, which it does not own, into PCM. Used by one thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class list_info;
class stream;

// The samples that an input is asked for. Any other number means float, which is never dithered.
enum input_resolution : int { resolution_int16, resolution_int24, resolution_int32, resolution_float };

constexpr audio_format format_for_resolution(int resolution, int channels, int samplerate) {
    if (resolution < resolution_int16 || resolution > resolution_int32)
        return audio_format(channels, samplerate, 32, audio_format::ieee_float);
    return audio_format(channels, samplerate, 16 + 8 * resolution);
}

class input : public component {
public:
    static constexpr GUID kind = make_guid("{DC76FA36-FC56-4A72-AC73-B09325ECECD7}");

    // False when the data is not decodable. A `dither` other than 0 asks for dither where precision is reduced.
    virtual bool open(stream* source, const list_info* track, int resolution, int dither) = 0;
    virtual void close() = 0;
    virtual void seek(double seconds) = 0;
    // Fills and returns `format`.
    virtual format_info* get_format(format_info* format) = 0;
    // The bytes written; 0 while a network source has nothing yet; negative from the end of the data on.
    virtual int read(void* buffer, int bytes) = 0;
    // The time, in seconds, of the next sample that `read` delivers.
    virtual double get_position() = 0;
    virtual bool is_buffering() = 0;
    virtual bool can_seek() = 0;
    virtual bool accepts_content_type(const wchar_t* content_type) = 0;
    // An empty `path` means the path of `source`, which may be null.
    virtual bool accepts_file(stream* source, const wchar_t* path) = 0;
};
