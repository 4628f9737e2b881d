#include "plugins/input/cdda/cd_drive_menu.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/input/cdda/cd_reader.h"

#include <windows.h>

std::vector<cd_drive_entry> scan_cd_drives() {
    std::vector<cd_drive_entry> drives;
    for (wchar_t letter : cd_drive_letters()) {
        const std::wstring root = format_wide(L"%c:\\", letter);
        wchar_t label[261] = {};
        if (!GetVolumeInformationW(root.c_str(), label, 261, nullptr, nullptr, nullptr, nullptr, 0))
            continue;
        drives.push_back({letter, root, label});
    }
    return drives;
}

std::wstring drive_path(wchar_t letter) {
    return format_wide(L"cdda://%c.cda", letter);
}

void open_disc(wchar_t letter) {
    play_manager* player = core::get_player(true);
    playlist* list = player ? player->get_active_playlist() : nullptr;
    if (!list)
        return;
    player->stop(stop_reason::command);
    list->clear();
    list->add(drive_path(letter).c_str());
    if (list->count() > 0) {
        player->set_playing_playlist(list->get_id());
        player->play(*list->entry_at(0));
    }
}

void add_disc(wchar_t letter) {
    play_manager* player = core::get_player(true);
    if (playlist* list = player ? player->get_active_playlist() : nullptr)
        list->add(drive_path(letter).c_str());
}

const wchar_t* cd_drive_menu::get_name() {
    return action_ == action::open ? L"AudioCD Open" : L"AudioCD Add";
}

menu_position cd_drive_menu::get_menu_position() {
    return action_ == action::open ? menu_position::file_open : menu_position::playlist_add;
}

int cd_drive_menu::get_count() {
    drives_ = scan_cd_drives();
    captions_.clear();
    const wchar_t* format = action_ == action::open ? L"Audio CD 열기|%s (%c:)" : L"Audio CD 추가|%s (%c:)";
    for (const cd_drive_entry& drive : drives_)
        captions_.push_back(format_wide(format, drive.label, drive.letter));
    return int(captions_.size());
}

void cd_drive_menu::get_caption(int index, const wchar_t** caption) {
    *caption = index >= 0 && index < int(captions_.size()) ? captions_[std::size_t(index)].c_str() : nullptr;
}

void cd_drive_menu::execute(int index, const std::vector<list_info*>&) {
    if (index < 0 || index >= int(drives_.size()))
        return;
    const wchar_t letter = drives_[std::size_t(index)].letter;
    action_ == action::open ? open_disc(letter) : add_disc(letter);
}
