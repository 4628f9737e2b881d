/*
 * Lists and unpacks RAR archives through UnRAR, which delivers data and asks for passwords by a
 * callback. A `rar_reader` lives for one walk: `next` moves through the headers, and `unpack`
 * passes the current member's bytes to a receiver. Opening a member unpacks it whole into memory,
 * in blocks, and later reads copy from there without touching the archive again.
 */
#include "plugins/input/archive/rar_archive.h"

#include "common/core/text.h"
#include "plugins/input/archive/passwords.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <unrar/dll.hpp>
#include <utility>

namespace {

constexpr std::size_t block_size = 1 << 20;
// A member is held in memory as a whole, hence this limit of 1 GiB.
constexpr std::int64_t max_member_size = 1 << 30;

// One walk through an archive's headers, with the answers to what UnRAR asks on the way.
class rar_reader {
public:
    using data_receiver = std::function<bool(std::string_view)>;

    rar_reader(std::wstring path, unsigned mode) : path_(std::move(path)), password_(known_password(path_)) {
        // UnRAR keeps the address of this object for its callbacks, so a reader must stay where it
        // was constructed. A password may be asked for during this very call, when the headers are
        // encrypted.
        RAROpenArchiveDataEx request{.ArcNameW = path_.data(),
                                     .OpenMode = mode,
                                     .Callback = on_message,
                                     .UserData = reinterpret_cast<LPARAM>(this)};
        archive_.reset(RAROpenArchiveEx(&request));
    }

    bool is_open() const { return archive_ != nullptr; }

    // Moves to the next member, past the current one.
    bool next() {
        // UnRAR wants the current member processed before it reads the next header. The first call
        // has no current member and skips this.
        if (std::exchange(has_member_, true) && RARProcessFileW(archive_.get(), RAR_SKIP, nullptr, nullptr) != 0)
            return false;
        return is_open() && RARReadHeaderEx(archive_.get(), &header_) == 0;
    }

    const wchar_t* name() const { return header_.FileNameW; }
    // The header splits the size into two 32-bit halves: high 1 and low 0 make 4294967296.
    std::uint64_t size() const { return std::uint64_t(header_.UnpSizeHigh) << 32 | header_.UnpSize; }

    // The receiver answers false to give up. True when the member's checksum was right.
    bool unpack(data_receiver receiver) {
        receiver_ = std::move(receiver);
        // RAR_TEST unpacks and checks the member without writing a file. The bytes arrive at
        // `receiver_` by way of `on_message`.
        bool intact = RARProcessFileW(archive_.get(), RAR_TEST, nullptr, nullptr) == 0;
        if (intact)
            keep_password();
        return intact;
    }

    // For a password that has worked.
    void keep_password() const {
        if (password_)
            remember_password(path_, *password_);
    }

private:
    struct closer {
        void operator()(HANDLE archive) const { RARCloseArchive(archive); }
    };

    static int CALLBACK on_message(UINT message, LPARAM user_data, LPARAM first, LPARAM second) {
        // UnRAR takes -1 as the order to abort the operation.
        return reinterpret_cast<rar_reader*>(user_data)->goes_on_after(message, first, second) ? 1 : -1;
    }

    bool goes_on_after(UINT message, LPARAM first, LPARAM second) {
        switch (message) {
        case UCM_PROCESSDATA:
            // `first` is the address of the unpacked bytes and `second` their count.
            return !receiver_ || receiver_({reinterpret_cast<const char*>(first), std::size_t(second)});
        case UCM_NEEDPASSWORDW:
            return give_password(reinterpret_cast<wchar_t*>(first), int(second));
        case UCM_CHANGEVOLUME:
        case UCM_CHANGEVOLUMEW:
            return second == RAR_VOL_NOTIFY; // otherwise the volume is missing, and UnRAR would ask for ever
        default:
            return false;
        }
    }

    bool give_password(wchar_t* buffer, int capacity) {
        // The user is asked at most once per successful answer in a walk. The answer is remembered
        // for other readers only after it has worked.
        if (!password_)
            password_ = ask_password(path_);
        // Cuts a password that is too long to `capacity` - 1 characters and ends it with a null. A
        // cancelled dialog yields false and so aborts.
        return password_ && lstrcpynW(buffer, password_->c_str(), capacity);
    }

    std::wstring path_;
    std::optional<std::wstring> password_;
    data_receiver receiver_;
    // Declared after the path, the password and the receiver, so the archive is closed while these
    // still exist.
    std::unique_ptr<void, closer> archive_;
    RARHeaderDataEx header_{};
    bool has_member_ = false;
};

// Fills the last block before starting another, so every block but the last is exactly full, as
// `read_at` requires. With 1000000 bytes in the last block, 100000 more split into 48576 and
// 51424. Running out of memory becomes false, since an exception must not pass through UnRAR's
// callback.
bool append(std::vector<std::string>& blocks, std::string_view bytes) try {
    while (!bytes.empty()) {
        if (blocks.empty() || blocks.back().size() == block_size)
            blocks.emplace_back().reserve(block_size);
        std::string_view part = bytes.substr(0, block_size - blocks.back().size());
        blocks.back() += part;
        bytes.remove_prefix(part.size());
    }
    return true;
} catch (const std::bad_alloc&) {
    return false;
}

} // namespace

std::optional<std::vector<std::wstring>> list_rar_members(const std::wstring& archive) {
    rar_reader reader(archive, RAR_OM_LIST);
    if (!reader.is_open())
        return std::nullopt;
    std::vector<std::wstring> names;
    while (reader.next())
        names.push_back(reader.name());
    // A header that could be read shows that the password, if one was needed for it, was right.
    if (!names.empty())
        reader.keep_password();
    return names;
}

std::int64_t rar_member_stream::open_member(const std::wstring& archive, const std::wstring& name) {
    blocks_.clear();
    // List mode would deliver no member data.
    rar_reader reader(archive, RAR_OM_EXTRACT);
    while (reader.next()) {
        if (!equal_ignoring_case(reader.name(), name))
            continue;
        std::int64_t received = 0;
        // The size in the header rules out a large member before unpacking. The count in the
        // receiver holds the limit even if the header states less than what arrives.
        bool intact = reader.size() <= max_member_size && reader.unpack([&](std::string_view bytes) {
            received += bytes.size();
            return received <= max_member_size && append(blocks_, bytes);
        });
        // On failure some blocks may remain, but the caller then sets the size to 0 and reads none
        // of them.
        return intact ? received : -1;
    }
    return -1;
}

int rar_member_stream::read_at(std::int64_t offset, char* buffer, int bytes) {
    for (int copied = 0; copied < bytes;) {
        std::size_t at = std::size_t(offset) + copied;
        // `copy` stops at the block's end, and the loop goes on in the next. Ten bytes at offset
        // 1048570 take 6 from block 0 and 4 from block 1.
        copied += int(blocks_[at / block_size].copy(buffer + copied, bytes - copied, at % block_size));
    }
    return bytes;
}
