// APE tags of version 1000 (ANSI text) and 2000 (UTF-8 text and binary items).
#pragma once

#include "common/tags/tag_items.h"
#include "contracts/stream.h"

#include <optional>

inline constexpr std::uint32_t ape_version_1 = 1000;
inline constexpr std::uint32_t ape_version_2 = 2000;

struct ape_footer {
    std::uint32_t version = 0;
    // The items and the footer, without any header.
    std::uint32_t size = 0;
    std::uint32_t item_count = 0;
    std::uint32_t flags = 0;
};

// The footer with which `bytes` end, if any.
std::optional<ape_footer> parse_ape_footer(std::string_view bytes);

// Merges the items of the tag that ends at `end` and returns where the tag begins: `end` itself when the footer's size
// leads to no tag, so that a damaged size never costs audio. Nothing when the stream fails.
std::optional<std::int64_t> read_ape_tag(stream& source, std::int64_t end, const ape_footer& footer, tag_items& items);

// Both leave out the items that have no value.
std::string render_apev1_tag(const tag_items& items);
std::string render_apev2_tag(const tag_items& items);
