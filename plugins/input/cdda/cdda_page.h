// The options page "CDDA / CDRip" under "Input": the reader's jitter correction, the CDDB character set, CDDB,
// CD-Text and DTS. UI thread.
#pragma once

#include "common/ui/options_page.h"

class cdda_page : public options_page {
public:
    cdda_page();

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;
};
