// Whether the program looks for a newer version at each start, and a button that looks now.
#pragma once

#include "common/ui/options_page.h"

class update_page : public options_page {
public:
    update_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    // A check waits for its site while the page takes its messages: a second press meanwhile starts none.
    bool checking_ = false;
};
