// The AAC page of one use: quality or bit rate, object type, bandwidth and the coding tools.
#pragma once

#include "common/ui/options_page.h"
#include "contracts/writer.h"

#include <vector>

class aac_page : public options_page {
public:
    aac_page(const wchar_t* name, writer_use use);

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;
    void show(const std::vector<int>& values);
    void fill_rates(bool quality, int selected);

    writer_use use_;
    std::vector<int> stored_;
};
