// Each codec's library decoding a whole file by itself, in the least code that does so.
#pragma once

#include <string>

void bare_mpg123(const std::wstring& file);
void bare_vorbis(const std::wstring& file);
void bare_faad(const std::wstring& file);
void bare_musepack(const std::wstring& file);
void bare_ffmpeg(const std::wstring& file);
