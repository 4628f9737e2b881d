// Bytes from a file, a network address, a container member or memory. Used by one thread at a time.
//
// The operations with a body here do what suits a read-only source that is not a network stream.
#pragma once

#include "contracts/component.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

class stream : public component {
public:
    static constexpr GUID kind = make_guid("{6BEA82B4-93FE-4397-B264-01CF7AAE0F32}");

    // Copies `location` into `path`. False when it is not for this stream, or cannot be opened.
    virtual bool open(const wchar_t* location) = 0;
    virtual void close() = 0;
    // The number of bytes copied; 0 when none are available now.
    virtual int read(void* buffer, int bytes) = 0;
    virtual int peek(void* buffer, int bytes) = 0;
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END. 0 on success.
    virtual int seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t get_size() = 0;
    virtual bool can_seek() = 0;
    virtual std::int64_t tell() = 0;
    // Bytes that can be read without waiting.
    virtual int get_buffered() = 0;
    // Whether a network stream's connection is over.
    virtual bool is_finished() { return false; }
    // Makes a network stream receive. Readers call it when nothing is buffered and the stream is not `buffering`.
    virtual bool start() { return true; }
    virtual bool reserved() { return false; }

    // Rewriting a file is a transaction. "r+b" begins it, and is false where the source cannot be written; from then
    // on the stream shows what was written, while the file stays as it was. "rb" or "r" ends it, and is true only when
    // every write succeeded and the new contents have replaced the file. Closing the stream before that, or "r+b"
    // again, abandons the changes. Callers seek after each call.
    virtual bool set_mode(const wchar_t* /*mode*/) { return false; }
    // The number of bytes written.
    virtual int write(const void* /*data*/, int /*bytes*/) { return 0; }
    // Ends a file that is being rewritten at `position`.
    virtual void truncate(std::int64_t /*position*/) {}

    std::wstring content_type;           // as a server announced it; empty for local sources
    std::atomic<bool> buffering = false; // a network stream is filling its buffer
    bool main_player = true;             // whose stream_listener components hear of titles and buffering
    std::wstring path;
};
