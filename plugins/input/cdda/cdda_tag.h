// The texts and audio properties of one CD track, from the cache of the drive named in its path. CD tracks cannot
// be tagged. Used by one thread at a time; the work on the disc takes the reader lock.
#pragma once

#include "contracts/info_list.h"
#include "contracts/tag.h"

#include <memory>
#include <string>

class cdda_tag final : public created_component<tag> {
public:
    ~cdda_tag() override;

    bool open(stream* source, const list_info* track) override;
    const wchar_t* get_path() override { return path_.c_str(); }
    const wchar_t* get_field(const wchar_t* name) override;
    void set_field(const wchar_t*, const wchar_t*) override {}
    bool update() override { return false; }
    bool can_update() override { return false; }
    void remove() override {}
    const format_info* get_format() override { return &format_; }
    const info_list* get_info() override { return info_.get(); }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    bool open_track(const list_info& track);

    std::wstring path_;
    format_info format_{audio_format()};
    std::wstring title_, artist_, album_, comment_, genre_, year_, track_;
    std::unique_ptr<info_list> info_;
    bool holds_reader_ = false;
};
