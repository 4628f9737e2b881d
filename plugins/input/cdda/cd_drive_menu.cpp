#include "plugins/input/cdda/cd_drive_menu.h"

#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/unread_paths.h"
#include "contracts/main_window.h"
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

// Only a disc that gives a track replaces the list: one taken out meanwhile, or one without audio, leaves it as it was.
void open_disc(wchar_t letter) {
    play_manager* player = core::get_player(true);
    playlist* list = player ? player->get_active_playlist() : nullptr;
    if (!list)
        return;
    // A look-up of the disc may dispatch messages, which may remove the list.
    const std::wstring id = list->get_id();
    replaced_rows old_rows(*list);
    const int before = list->count();
    list->add(drive_path(letter).c_str());
    list = player->find_playlist(id.c_str());
    if (!list || list->count() <= before) {
        auto window = first_component<main_window>();
        MessageBoxW(window ? window->get_hwnd() : nullptr,
                    format_wide(L"%c: 드라이브에서 Audio CD의 곡을 찾지 못했습니다. 디스크가 없거나 음악 트랙이 없는 "
                                L"디스크입니다.",
                                letter)
                        .c_str(),
                    product_name, MB_OK | MB_ICONWARNING);
        return;
    }
    player->stop(stop_reason::command);
    old_rows.finish(*list, true);
    player->set_playing_playlist(list->get_id());
    player->play(*list->entry_at(0));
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
