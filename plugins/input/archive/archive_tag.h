// The tag of a member of an archive. It can be read, not written.
#pragma once

#include "contracts/info_list.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

class archive_tag final : public created_component<tag> {
public:
    // Of `source`, which may be null, only the size is used.
    bool open(stream* source, const list_info* track) override;
    const wchar_t* get_path() override { return path_.c_str(); }
    const wchar_t* get_field(const wchar_t* name) override { return fields_ ? fields_->get_field(name) : L""; }
    void set_field(const wchar_t*, const wchar_t*) override {}
    bool update() override { return false; }
    bool can_update() override { return false; }
    void remove() override {}
    const format_info* get_format() override { return fields_ ? fields_->get_format() : nullptr; }
    const info_list* get_info() override { return &info_; }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    component_ptr<stream> member_;
    component_ptr<tag> fields_;
    std::wstring path_;
    info_list info_;
};
