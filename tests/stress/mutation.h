// Damage of the kinds that trip parsers: flipped bits, extreme numbers, and parts cut out, repeated or moved.
#pragma once

#include <random>
#include <string>

// The checksums of Ogg pages and of TTA, Musepack and RAR headers are mostly made to fit again, since a parser never
// sees the damage behind a checksum that fails.
std::string mutated(std::string bytes, std::mt19937& random);

// Replaces one of a text's numbers.
std::string with_awkward_number(std::string text, std::mt19937& random);
