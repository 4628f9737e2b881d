// The tag of a toy audio file "*.toy": each line "NAME=value" is a field, and every track lasts 90 seconds. Tests
// write such files in a line or two where the fields, not the audio, matter; a program registers the reader itself.
#pragma once

#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"

#include <map>
#include <string>

namespace kit {

class toy_tag : public created_component<tag> {
public:
    bool accepts_file(stream* source, const wchar_t*) override { return has_extension(source->path, {L"toy"}); }
    bool open(stream* source, const list_info*) override {
        read_fields(source->path);
        return true;
    }
    const wchar_t* get_field(const wchar_t* name) override { return fields_[name].c_str(); }
    const format_info* get_format() override { return &format_; }

    const wchar_t* get_path() override { return L""; }
    void set_field(const wchar_t*, const wchar_t*) override {}
    bool update() override { return false; }
    void remove() override {}
    const info_list* get_info() override { return nullptr; }

protected:
    void read_fields(const std::wstring& path) {
        const std::wstring text = from_utf8(read_file(path));
        for (std::wstring_view line : split(text, L'\n'))
            if (const auto equals = line.find(L'='); equals != line.npos)
                fields_[std::wstring(line.substr(0, equals))] = line.substr(equals + 1);
        format_.duration = 90;
    }

    std::map<std::wstring, std::wstring> fields_;
    format_info format_;
};

} // namespace kit
