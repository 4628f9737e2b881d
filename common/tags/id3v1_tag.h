// The ID3v1 tag: a block of ANSI fields of fixed width at the end of a file.
#pragma once

#include "common/tags/tag_items.h"

constexpr int id3v1_size = 128;

bool is_id3v1_tag(std::string_view block);
// Merges the fields that are not empty.
void read_id3v1_tag(std::string_view block, tag_items& items);
// Texts are cut to fit, between characters.
std::string render_id3v1_tag(const tag_items& items);
// `block`, with the bytes of `former` in each field that says the same in both. Reading and rendering would otherwise
// lose text in a foreign code page, and a genre that has no name here.
std::string with_unchanged_fields_of(std::string_view former, std::string block);
