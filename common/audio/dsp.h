#pragma once

#include "common/audio/sample_type.h"
#include "common/export.h"

#include <vector>

// Converts blocks of samples between integers and floating point. Integers keep their magnitude: a 16-bit 12345
// becomes 12345.0. Rounding is to nearest, ties to even. Counts are samples, not frames. There is no state.
class VUMO_API dsp {
public:
    // Converts a block of the representation `index` and answers its bytes per sample; with no such representation
    // nothing is converted and the answer is `bytes`.
    static int read_audio_chunk(int index, const void* src, float* dst, int bytes);
    static int read_audio_chunk_64(int index, const void* src, double* dst, int bytes);
    // Fills `bytes` bytes of the representation `index`, saturating.
    static void write_audio_chunk(int index, const float* src, void* dst, int bytes);
    static void write_audio_chunk_64(int index, const double* src, void* dst, int bytes);

    // Appends a block to `dst` as 16-bit samples, scaled so that the highest value of `index` becomes 32767.
    static void append_as_16(int index, const void* src, int bytes, std::vector<int16_t>& dst);

    static void scale32(float* buf, double factor, unsigned count);
    static void scale64(double* buf, double factor, unsigned count);

    static void convert_32f_to_64f(const float* src, double* dst, unsigned count);
    static void convert_64f_to_32f(const double* src, float* dst, unsigned count);
    static void convert_16_to_32f(const int16_t* src, float* dst, unsigned count);
    static void convert_24_to_32f(const int24_t* src, float* dst, unsigned count);
    static void convert_32_to_32f(const int32_t* src, float* dst, unsigned count);
    static void convert_16_to_64f(const int16_t* src, double* dst, unsigned count);
    static void convert_24_to_64f(const int24_t* src, double* dst, unsigned count);
    static void convert_32_to_64f(const int32_t* src, double* dst, unsigned count);

    // A value outside the target's range wraps round.
    static void convert_32_to_16(const float* src, int16_t* dst, unsigned count);
    static void convert_32_to_24(const float* src, int24_t* dst, unsigned count);
    static void convert_32_to_32(const float* src, int32_t* dst, unsigned count);
    static void convert_64_to_16(const double* src, int16_t* dst, unsigned count);
    static void convert_64_to_24(const double* src, int24_t* dst, unsigned count);
    static void convert_64_to_32(const double* src, int32_t* dst, unsigned count);

    // A value outside the target's range saturates, and NaN gives the negative limit. Floats range over -1 to 1.
    static void convert_32_to_16_clip(const float* src, int16_t* dst, unsigned count);
    static void convert_32_to_24_clip(const float* src, int24_t* dst, unsigned count);
    static void convert_32_to_32_clip(const float* src, int32_t* dst, unsigned count);
    static void convert_32_to_32f_clip(const float* src, float* dst, unsigned count);
    static void convert_64_to_16_clip(const double* src, int16_t* dst, unsigned count);
    static void convert_64_to_24_clip(const double* src, int24_t* dst, unsigned count);
    static void convert_64_to_32_clip(const double* src, int32_t* dst, unsigned count);
    static void convert_64_to_32f_clip(const double* src, float* dst, unsigned count);
};
