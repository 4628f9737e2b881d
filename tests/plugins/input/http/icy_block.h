// A metadata block as a server puts it into the audio.
#pragma once

#include <string>

inline std::string icy_block(std::string text) {
    text.resize((text.size() + 15) / 16 * 16);
    return char(text.size() / 16) + text;
}
