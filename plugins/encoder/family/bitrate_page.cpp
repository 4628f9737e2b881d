#include "plugins/encoder/family/bitrate_page.h"

#include "common/core/text.h"

bitrate_page::bitrate_page(const wchar_t* name, writer_use use, const use_settings& settings, std::span<const int> kbps,
                           int default_index)
    : options_page(bitrate_page_template, name, L"Encoder"), use_(use), settings_(settings), kbps_(kbps),
      default_index_(default_index) {}

void bitrate_page::on_create() {
    std::vector<std::wstring> texts;
    for (int rate : kbps_)
        texts.push_back(format_wide(L"%03d", rate));
    const int stored = settings_.read(use_).at(0);
    set_choices(bitrate_list_id, texts, checked_index(stored, int(kbps_.size()), default_index_));
}

void bitrate_page::on_apply() {
    std::vector<int> values = settings_.read(use_);
    if (selection(bitrate_list_id) >= 0)
        values.at(0) = selection(bitrate_list_id);
    settings_.write(use_, values);
}

void bitrate_page::on_reset() {
    select(bitrate_list_id, default_index_);
    on_apply();
}

bitrate_page_records::bitrate_page_records(const wchar_t* prefix, const use_settings& settings,
                                           std::span<const int> kbps, int default_index)
    : file(format_wide(L"%s File", prefix).c_str(), writer_use::file, settings, kbps, default_index),
      record(format_wide(L"%s Record", prefix).c_str(), writer_use::record, settings, kbps, default_index),
      cast(format_wide(L"%s Cast", prefix).c_str(), writer_use::cast, settings, kbps, default_index) {}
