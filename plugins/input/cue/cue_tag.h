// The fields of one track of a cue sheet. They are read from the sheet and written to it; the audio file is left alone.
#pragma once

#include "contracts/info_list.h"
#include "plugins/input/cue/cue_entry.h"
#include "plugins/input/cue/cue_rewriter.h"

class cue_tag final : public created_component<tag> {
public:
    bool open(stream* source, const list_info* track) override;
    const wchar_t* get_path() override { return entry_ ? entry_->sheet_path.c_str() : L""; }
    const wchar_t* get_field(const wchar_t* name) override;
    void set_field(const wchar_t* name, const wchar_t* value) override;
    bool update() override { return store(fields_); }
    // Takes the texts out of the sheet at once, and keeps them in memory.
    void remove() override;
    const format_info* get_format() override { return &format_; }
    const info_list* get_info() override { return &info_; }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    bool store(const cue_fields& wanted);

    std::optional<cue_entry> entry_;
    cue_fields fields_;
    cue_fields stored_fields_;
    std::wstring number_;
    format_info format_;
    info_list info_;
};
