// Encodes PCM into a file or a broadcast buffer: open, any number of writes, close. Used by one thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class config_page;
class tag;

// Each use has its own settings. A cast writes no file: the broadcaster pulls the bytes with `cast_read`.
enum class writer_use { file, record, cast };

class writer : public component {
public:
    static constexpr GUID kind = make_guid("{358EF249-950C-4BF8-94A9-8D68CDB63650}");

    // Settings that name an encoder store the file name of this library.
    virtual const wchar_t* get_module_path() = 0;
    virtual const wchar_t* get_name() = 0;
    virtual config_page* get_config_page(writer_use use) = 0;
    // `source_tag` may be null; otherwise it must live until `close`.
    virtual bool open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) = 0;
    // 0, or -1 on failure.
    virtual int write(const audio_format* format, const void* data, int bytes) = 0;
    // Flushes the encoder, closes the file and copies the standard fields of the source's tag. 0, or -1 on failure.
    virtual int close() = 0;
    virtual int reserved() { return 0; }
    virtual const wchar_t* get_file_path() = 0;
    // Without the dot.
    virtual const wchar_t* get_extension() = 0;
    virtual bool supports_cast() = 0;
    virtual int cast_read(void* buffer, int bytes) = 0;
    virtual int cast_available() = 0;
};
