// The options page "Lyrics" under "Others": the lyrics site, its query, and when the window opens by itself. UI thread.
#pragma once

#include "common/ui/options_page.h"

class lyrics_page final : public options_page {
public:
    lyrics_page();

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;
};
