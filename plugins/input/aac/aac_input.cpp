/*
 * Chooses the decoder for a source. The address test comes first, so that a station whose address
 * ends in .aac still gets the stream reader.
 */
#include "plugins/input/aac/aac_input.h"

#include "common/core/paths.h"
#include "plugins/input/aac/mp4_reader.h"
#include "plugins/input/aac/raw_aac_reader.h"

std::unique_ptr<decoder> aac_input::make_decoder(const stream& source) {
    if (is_network_address(source.path))
        return std::make_unique<adts_stream_reader>();
    if (has_extension(source.path, {L"aac"}))
        return std::make_unique<raw_aac_reader>();
    return std::make_unique<mp4_reader>();
}
