#include "playlist/playlist_service.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "contracts/default_title_format.h"
#include "playlist/player.h"
#include "playlist/player_playlist.h"

namespace {

constexpr const wchar_t* title_format_key = L"title_format";
constexpr const wchar_t* active_playlist_key = L"active_playlist";
constexpr const wchar_t* last_row_key = L"last_played_track_index";

// Below this number the stored playlists may have holes; from it on, the first unused number ends them.
constexpr int numbers_always_read = 200;

config_section settings() {
    return config_section(L"playlist");
}

std::wstring id_key(int number) {
    return format_wide(L"playlist%d", number);
}

std::wstring name_key(int number) {
    return format_wide(L"playlist_name%d", number);
}

bool may_be_stored(int number) {
    return number < numbers_always_read || settings().has(id_key(number).c_str());
}

void forget_playlists_from(int first) {
    for (int number = first; may_be_stored(number); ++number)
        for (const std::wstring& key : {id_key(number), name_key(number)})
            if (settings().has(key.c_str()))
                settings().write(key.c_str(), L"");
}

// The names of the lists whose changes could not be written, each on a line of its own.
std::wstring store_entries(player& owner) {
    CreateDirectoryW(stored_playlist_folder().c_str(), nullptr);
    std::wstring failed;
    for (int index = 0; player_playlist* list = owner.own_playlist_at(index); ++index)
        if (!list->store())
            failed += format_wide(L"\n%s", list->get_name());
    return failed;
}

} // namespace

void playlist_service::on_init() {
    main_.set_view(find_component<view_source>([](view_source& view) { return view.is_main_list(); }).release());
    CreateDirectoryW(stored_playlist_folder().c_str(), nullptr);

    std::wstring format = settings().read(title_format_key, default_title_format);
    main_.set_title_format(format.c_str());
    mini_.set_title_format(format.c_str());

    for (int number = 0; may_be_stored(number); ++number) {
        std::wstring id = settings().read(id_key(number).c_str());
        // An exit that was cut short while it renumbered the lists can leave an id twice.
        if (!id.empty() && !main_.find_playlist(id.c_str()))
            main_.add_stored_playlist(id, settings().read(name_key(number).c_str()));
    }
    if (main_.playlist_count() == 0)
        main_.add_playlist(default_playlist_name, false);
}

void playlist_service::on_start() {
    int index = main_.find_playlist_index(settings().read(active_playlist_key).c_str());
    player_playlist* list = main_.own_playlist_at(std::max(index, 0));
    if (!list)
        return;
    // To a list view, row -1 means every row.
    if (int row = settings().read_int(last_row_key, -1); index >= 0 && row >= 0)
        list->view = {.selected_rows = {row}, .top_row = row};
    main_.set_active_playlist(list->get_id());
    main_.set_playing_playlist(list->get_id());
}

void playlist_service::on_quit() {
    store_position();
    std::wstring failed = store_entries(main_);
    store_collection();
    settings().write(title_format_key, main_.get_title_format());
    main_.stop(stop_reason::command);
    mini_.stop(stop_reason::command);
    if (!failed.empty())
        MessageBoxW(nullptr, (L"재생 목록을 저장하지 못했습니다\n" + failed).c_str(), product_name, MB_OK);
}

void playlist_service::store_position() {
    playlist* playing = main_.get_playing_playlist();
    playlist* resumed = main_.is_playing() ? playing : main_.get_active_playlist();
    if (!resumed)
        return;
    if (resumed == playing)
        settings().write_int(last_row_key, playing->find_entry(main_.last_track_id().c_str()));
    settings().write(active_playlist_key, resumed->get_id());
}

// The old numbers are cleared last, so that an exit that is cut short never leaves the settings without playlists.
void playlist_service::store_collection() {
    int number = 0;
    for (playlist* list : main_.get_playlists()) {
        settings().write(id_key(number).c_str(), list->get_id());
        settings().write(name_key(number).c_str(), list->get_name());
        ++number;
    }
    forget_playlists_from(number);
}
