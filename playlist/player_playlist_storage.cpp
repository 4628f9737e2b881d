// A playlist's stored file: "playlist\<id>.vpl" beside this library.
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "contracts/module.h"
#include "playlist/formats/vpl.h"
#include "playlist/new_entry.h"
#include "playlist/player.h"
#include "playlist/player_playlist.h"

namespace {

std::wstring stored_file_of(const std::wstring& id) {
    return join_path(stored_playlist_folder(), id + L".vpl");
}

} // namespace

std::wstring stored_playlist_folder() {
    return join_path(folder_of(get_module_path()), L"playlist");
}

void player_playlist::load() {
    if (loaded_)
        return;
    std::wstring file = stored_file_of(id_);
    std::wstring format = owner_.title_format();
    entry_sequence stored;
    xml_read_result result =
        read_vpl(file, [&](list_info record) { stored.insert(stored.size(), new_entry(std::move(record), format)); });
    bool broken = result == xml_read_result::broken;
    {
        auto_sync sync(owner_.lock());
        if (loaded_) // another thread was faster
            return;
        entries_ = std::move(stored);
        // What was saved from a damaged file takes its place. One that is merely locked is tried again in the next run.
        changed_ = broken && open_for_reading(file);
        stored_file_unread_ = broken;
        loaded_ = true;
    }
    if (broken) {
        std::shared_ptr alive = shared_from_this();
        MessageBoxW(nullptr, L"재생목록이 손상되었거나 올바른 형식이 아닙니다", product_name, MB_OK);
    }
}

bool player_playlist::store() {
    if (!changed_)
        return true;
    std::wstring file = stored_file_of(id_);
    if (stored_file_unread_ && !set_file_aside(file))
        return false;
    stored_file_unread_ = false;
    changed_ = !write_vpl(file, loaded_entries(), {});
    return !changed_;
}

void player_playlist::delete_stored_file() {
    DeleteFileW(stored_file_of(id_).c_str());
}
