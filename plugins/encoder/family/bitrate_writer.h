// A writer whose one setting is a bit rate chosen from a table, stored for each use as an index under "bitrate". The
// writer and its pages read the same table.
#pragma once

#include "plugins/encoder/family/family_writer.h"
#include "plugins/encoder/family/use_settings.h"

#include <span>

struct bitrate_table {
    // `section_pattern` as for use_settings.
    bitrate_table(const wchar_t* section_pattern, std::span<const int> kbps, int default_index)
        : settings(section_pattern, {{L"bitrate", default_index}}), kbps(kbps), default_index(default_index) {}

    // The use's stored index, or the default where the file holds one outside the table.
    int read_index(writer_use use) const {
        return checked_index(settings.read(use).at(0), int(kbps.size()), default_index);
    }

    use_settings settings;
    std::span<const int> kbps;
    int default_index;
};

class bitrate_writer : public family_writer {
protected:
    bitrate_writer(const writer_identity& identity, const bitrate_table& table)
        : family_writer(identity), table_(table), bitrate_index_(table.default_index) {}

    int bitrate_index() const { return bitrate_index_; }
    int kbps() const { return table_.kbps[bitrate_index_]; }

private:
    void read_settings(writer_use use) final { bitrate_index_ = table_.read_index(use); }

    const bitrate_table& table_;
    int bitrate_index_;
};
