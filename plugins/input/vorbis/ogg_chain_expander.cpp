/*
 * Finds the links of an Ogg file and makes a track record from the tag of each.
 */
#include "plugins/input/vorbis/ogg_chain_expander.h"

#include "common/core/core.h"
#include "common/core/track_record.h"
#include "plugins/input/vorbis/ogg_file.h"
#include "plugins/input/vorbis/vorbis_input.h"
#include "plugins/input/vorbis/vorbis_tag.h"
#include "shared/decoding/file_names.h"

bool ogg_chain_expander::expand(const wchar_t* path, std::vector<list_info>& tracks) {
    auto source = names_file_of(ogg_extensions, nullptr, path) ? core::create_stream(path, false) : nullptr;
    if (!source)
        return false;
    ogg_file file;
    const std::vector<byte_range> links = find_ogg_links(*source, file);
    for (std::size_t index = 0; index < links.size(); ++index) {
        // Tracks count from 1, links from 0. A file with a single link is not marked as
        // `subtrack`, so `ogg_file::open` opens it whole.
        list_info track{.track = int(index + 1), .subtrack = links.size() > 1, .path = path};
        vorbis_tag fields(file, int(index));
        // A link whose tag cannot be opened is left out; the others keep their numbers.
        if (!fields.open(source.get(), &track))
            continue;
        fill_track_record(track, fields);
        tracks.push_back(std::move(track));
    }
    return !links.empty();
}
