// The comments of an Ogg Vorbis file, or of one link of a chained file. Writing replaces the comments of the fields
// that were changed, and keeps all others.
#pragma once

#include "plugins/input/vorbis/ogg_file.h"
#include "plugins/input/vorbis/vorbis_input.h"
#include "plugins/input/vorbis/window_stream.h"
#include "shared/decoding/basic_tag.h"

class vorbis_tag final : public basic_tag {
public:
    // A caller that knows where the link lies saves the tag a scan of the whole file.
    explicit vorbis_tag(std::optional<byte_range> known_link = {})
        : basic_tag(ogg_extensions), known_link_(known_link) {}
    // One that has the whole file open already, as the search for its links leaves it, saves the tag opening it again.
    vorbis_tag(ogg_file& opened, int link) : basic_tag(ogg_extensions), opened_(&opened), opened_link_(link) {}

    bool update() override;
    bool can_update() override { return true; }

private:
    bool read(stream& source, const list_info* track) override;
    void edit(std::vector<std::string>& comments, const tag_fields& changed) const;

    std::optional<byte_range> known_link_;
    ogg_file* opened_ = nullptr;
    int opened_link_ = -1;
    bool chained_ = false;
    int link_ = 0;
};
