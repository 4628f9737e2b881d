// The attributes of a Windows Media file. Writing changes those of the edited fields, and keeps all others.
#pragma once

#include "shared/decoding/basic_tag.h"

struct asf_attribute;

class wma_tag final : public basic_tag {
public:
    wma_tag();

    bool update() override { return store(changes()); }
    bool can_update() override { return true; }
    // Takes the texts out of the file at once, and keeps them in memory. The ReplayGain values stay.
    void remove() override;

private:
    bool read(stream& source, const list_info* track) override;
    void take(const asf_attribute& attribute);
    bool store(const tag_fields& changed);
};
