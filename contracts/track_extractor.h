// Copies a time range of a compressed audio file into a new file, frame by frame, without decoding. One is made for
// each request, and used by one thread.
#pragma once

#include "contracts/component.h"

#include <cstdio>

class stream;

class track_extractor : public component {
public:
    static constexpr GUID kind = make_guid("{DF2F9F62-E797-48AA-8943-6BB319DAC053}");

    // "aac", "ac3", "mpeg" or "ogg".
    virtual const wchar_t* get_format_name() = 0;
    // Binds the extractor to an opened source, which stays the caller's and must stay open while the extractor lives.
    virtual void open(stream* source) = 0;
    // Writes the range, in seconds, to a file opened "wb". An `end` of -1 runs to the end of the source. False when
    // `start` is not below `end`, when the source holds nothing to cut, or when a write fails.
    virtual bool extract(std::FILE* output, double start, double end) = 0;
    // Seconds.
    virtual double get_length() = 0;
};
