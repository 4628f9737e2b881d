// The options page "Http Stream": the two buffer sizes, and whether to ask for song titles.
#pragma once

#include "common/ui/options_page.h"
#include "plugins/input/http/http_settings.h"

class http_stream_page : public options_page {
public:
    http_stream_page();

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;
};
