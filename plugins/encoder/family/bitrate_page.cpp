/*
 * Shows the rates of a table as a list and stores the chosen row for one use. Rows stand in table
 * order, so a list selection is also the table index that the writer reads.
 */
#include "plugins/encoder/family/bitrate_page.h"

#include "common/core/text.h"

bitrate_page::bitrate_page(const wchar_t* name, writer_use use, const bitrate_table& table)
    : options_page(bitrate_page_template, name, L"Encoder"), use_(use), table_(table) {}

void bitrate_page::on_create() {
    std::vector<std::wstring> texts;
    for (int rate : table_.kbps)
        texts.push_back(format_wide(L"%03d", rate));
    set_choices(bitrate_list_id, texts, table_.read_index(use_));
}

void bitrate_page::on_apply() {
    // The current values are read first so that without a selection the stored index is written
    // back unchanged.
    std::vector<int> values = table_.settings.read(use_);
    if (selection(bitrate_list_id) >= 0)
        values.at(0) = selection(bitrate_list_id);
    table_.settings.write(use_, values);
}

void bitrate_page::on_reset() {
    select(bitrate_list_id, table_.default_index);
    // A reset is stored at once, without waiting for apply.
    on_apply();
}

bitrate_page_records::bitrate_page_records(const wchar_t* prefix, const bitrate_table& table)
    : file(format_wide(L"%s File", prefix).c_str(), writer_use::file, table),
      record(format_wide(L"%s Record", prefix).c_str(), writer_use::record, table),
      cast(format_wide(L"%s Cast", prefix).c_str(), writer_use::cast, table) {}
