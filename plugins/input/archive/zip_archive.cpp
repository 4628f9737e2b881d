#include "plugins/input/archive/zip_archive.h"

#include "common/core/text.h"
#include "plugins/input/archive/passwords.h"

#include <algorithm>

namespace {

constexpr std::size_t unpack_step = 64 * 1024;
constexpr std::size_t max_window_size = 8 * unpack_step;

std::unique_ptr<zip_t, zip_closer> open_archive(const std::wstring& path) {
    zip_source_t* source = zip_source_win32w_create(path.c_str(), 0, -1, nullptr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
    if (!archive)
        zip_source_free(source);
    return std::unique_ptr<zip_t, zip_closer>(archive);
}

// Many programs write UTF-8 without saying so; the others use the system's code page.
std::vector<std::wstring> names_in(zip_t* archive) {
    std::vector<std::wstring> names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        const char* stored = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        std::string_view name = stored ? stored : "";
        names.push_back(is_valid_utf8(name) ? from_utf8(name) : from_ansi(name));
    }
    return names;
}

} // namespace

std::optional<std::vector<std::wstring>> list_zip_members(const std::wstring& archive) {
    auto opened = open_archive(archive);
    return opened ? std::optional(names_in(opened.get())) : std::nullopt;
}

void zip_member_stream::close() {
    member_stream::close();
    member_.reset();
    archive_.reset();
}

std::int64_t zip_member_stream::open_member(const std::wstring& archive, const std::wstring& name) {
    archive_ = open_archive(archive);
    if (!archive_)
        return -1;
    std::vector<std::wstring> names = names_in(archive_.get());
    index_ = std::ranges::find(names, name) - names.begin();
    zip_stat_t header;
    if (zip_stat_index(archive_.get(), index_, 0, &header) != 0)
        return -1;

    bool opened;
    if (header.encryption_method == ZIP_EM_NONE) {
        opened = rewind();
    } else if (auto known = known_password(archive); known && unlock(*known, false)) {
        opened = true;
    } else {
        auto typed = ask_password(archive);
        opened = typed && unlock(*typed, true);
        if (opened)
            remember_password(archive, *typed);
    }
    return opened ? std::int64_t(header.size) : -1;
}

int zip_member_stream::read_at(std::int64_t offset, char* buffer, int bytes) {
    if (offset < window_start_ && !rewind())
        return 0;
    int copied = 0;
    while (copied < bytes) {
        while (offset + copied >= window_end())
            if (!unpack_more())
                return copied;
        int count = int(std::min<std::int64_t>(bytes - copied, window_end() - offset - copied));
        std::copy_n(window_.begin() + (offset + copied - window_start_), count, buffer + copied);
        copied += count;
    }
    return copied;
}

// One wrong password in 256 passes the old cipher's quick check; only the checksum at the member's end tells.
bool zip_member_stream::unlock(const std::wstring& password, bool verify) {
    for (const std::string& bytes : {to_ansi(password), to_utf8(password)}) {
        password_ = bytes;
        if (!rewind())
            continue;
        while (verify && unpack_more()) {
        }
        if (zip_error_code_zip(zip_file_get_error(member_.get())) == ZIP_ER_OK)
            return true;
    }
    return false;
}

bool zip_member_stream::rewind() {
    window_.clear();
    window_start_ = 0;
    member_.reset(zip_fopen_index_encrypted(archive_.get(), index_, 0, password_.c_str()));
    return member_ != nullptr;
}

bool zip_member_stream::unpack_more() {
    if (window_.size() >= max_window_size) {
        window_.erase(window_.begin(), window_.begin() + max_window_size / 2);
        window_start_ += max_window_size / 2;
    }
    std::size_t held = window_.size();
    window_.resize(held + unpack_step);
    zip_int64_t count = member_ ? zip_fread(member_.get(), window_.data() + held, unpack_step) : 0;
    window_.resize(held + std::max<zip_int64_t>(count, 0));
    return count > 0;
}
