/*
 * Seeks once and then keeps reading until the count is reached, since one read may give less; the
 * result is cut to what arrived.
 */
#include "common/tags/stream_bytes.h"

std::string read_bytes_at(stream& source, std::int64_t position, std::size_t count) {
    if (position < 0 || source.seek(position, SEEK_SET) != 0)
        return {};
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const int got = source.read(bytes.data() + done, static_cast<int>(count - done));
        if (got <= 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}
