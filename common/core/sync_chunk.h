// A growing first-in, first-out queue of bytes. Any thread may call any operation. Counts below 1 move nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "common/core/critsec.h"
#include "common/export.h"

class VUMO_API sync_chunk {
public:
    virtual ~sync_chunk();

    void write(const void* data, int bytes);

    // Both return how many bytes they copied; `peek` leaves them queued.
    int read(void* destination, int bytes);
    int peek(void* destination, int bytes) const;

    int size() const;
    void flush();
    void flush(int bytes);
    void resize(int bytes);

    // The oldest byte. The lock does not protect the pointer, and growing the queue invalidates it.
    void* get_buffer();

private:
    int available(int wanted) const;

    std::vector<std::byte> queue_;
    mutable critsec lock_;
};
