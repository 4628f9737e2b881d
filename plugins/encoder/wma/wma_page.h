// The WMA page of one use: its profile.
#pragma once

#include "common/ui/options_page.h"
#include "contracts/writer.h"

class wma_page : public options_page {
public:
    wma_page(const wchar_t* name, writer_use use);

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;

    writer_use use_;
};
