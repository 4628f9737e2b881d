// The ACM page of one use: a codec, and one of its MP3 formats.
#pragma once

#include "common/ui/options_page.h"
#include "contracts/writer.h"

#include <vector>

class acm_page : public options_page {
public:
    acm_page(const wchar_t* name, writer_use use);

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void fill_formats();

    writer_use use_;
    int codec_ = 0;
    // By codec: the format chosen while the page is open.
    std::vector<int> chosen_formats_;
    int stored_codec_ = 0, stored_format_ = 0;
};
