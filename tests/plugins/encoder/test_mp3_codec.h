// An ACM codec that makes MP3 with LAME, installed for this process only: the system's own codec only decodes.
#pragma once

#include <string>

// Offers 44100 Hz stereo at 128 kbit/s, 22050 Hz stereo at 64 kbit/s and 44100 Hz mono at 64 kbit/s, under the long
// name given. Up to four may be installed. False when the Audio Compression Manager refuses the driver.
bool install_test_mp3_codec(const std::wstring& long_name);
