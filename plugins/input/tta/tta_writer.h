// Writes 16-bit TTA files. The frames go to the file as they come; their table, which must stand before them, is put
// there by `close`.
#pragma once

#include "common/core/handles.h"
#include "contracts/module.h"
#include "contracts/writer.h"
#include "plugins/input/tta/tta_header.h"

#include <span>
#include <vector>

class tta_writer final : public created_component<writer> {
public:
    const wchar_t* get_module_path() override { return ::get_module_path(); }
    const wchar_t* get_name() override { return L"TTA Encoder"; }
    config_page* get_config_page(writer_use) override { return nullptr; }
    bool open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) override;
    // Refuses a block whose channels or rate differ from those of the first.
    int write(const audio_format* format, const void* data, int bytes) override;
    int close() override;
    const wchar_t* get_file_path() override { return file_path_.c_str(); }
    const wchar_t* get_extension() override { return L"tta"; }
    bool supports_cast() override { return false; }
    int cast_read(void*, int) override { return 0; }
    int cast_available() override { return 0; }

private:
    bool accepts(const audio_format& format);
    bool write_frame(std::span<const std::int16_t> samples);
    bool put_table_before_frames();

    std::wstring file_path_;
    tag* source_tag_ = nullptr;
    unique_handle output_file_;
    bool started_ = false;
    bool failed_ = false;
    tta_header_info header_;
    std::vector<std::int16_t> samples_;
    std::string frame_size_table_;
};
