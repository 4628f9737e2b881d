// The page of an encoder whose one setting is a bit rate chosen from a table: a label and a list of the rates.
#pragma once

#include "common/ui/options_page.h"
#include "contracts/module.h"
#include "plugins/encoder/family/bitrate_writer.h"

inline constexpr unsigned bitrate_page_template = 102;
inline constexpr int bitrate_label_id = 1000, bitrate_list_id = 1001;

class bitrate_page : public options_page {
public:
    bitrate_page(const wchar_t* name, writer_use use, const bitrate_table& table);

private:
    void on_create() override;
    void on_apply() override;
    void on_reset() override;

    writer_use use_;
    const bitrate_table& table_;
};

// A library's three pages, "MP2 File", "MP2 Record" and "MP2 Cast", registered in that order.
struct bitrate_page_records {
    bitrate_page_records(const wchar_t* prefix, const bitrate_table& table);

    static_component_registrar<bitrate_page> file, record, cast;
};
