// The options page for crossfades and gaps, fades, silence removal and the visual feed.
#pragma once

#include "common/ui/options_page.h"
#include "playback/settings_values.h"

class advanced_page final : public options_page {
public:
    advanced_page();

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;
};
