// The options page "Archive" and its one setting.
#pragma once

#include "common/ui/options_page.h"

bool reads_tags_of_members();

class archive_page : public options_page {
public:
    archive_page();

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;
};
