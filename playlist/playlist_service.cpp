#include "playlist/playlist_service.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "contracts/default_title_format.h"
#include "playlist/player.h"
#include "playlist/player_playlist.h"

#include <algorithm>
#include <string_view>

namespace {

// Below this number the stored playlists may have holes; from it on, the first unused number ends them.
constexpr int numbers_always_read = 200;

config_section settings() {
    return config_section(L"playlist");
}

// Where the lists stood when the player last ended.
struct stored_session {
    std::wstring title_format;
    std::wstring active_playlist;
    int last_row = -1;
};

using session_row = setting_row<stored_session>;
using S = stored_session;

constexpr session_row title_format_row = session_row::at<&S::title_format>(L"title_format", default_title_format);
constexpr session_row active_playlist_row = session_row::at<&S::active_playlist>(L"active_playlist");
constexpr session_row last_row_row = session_row::at<&S::last_row>(L"last_played_track_index", -1);
constexpr session_row init_rows[] = {title_format_row};
constexpr session_row start_rows[] = {active_playlist_row, last_row_row};

// One list of the collection: its id and its name under keys numbered from 0.
struct stored_playlist {
    int number = 0;
    std::wstring id;
    std::wstring name;
};

using playlist_row = setting_row<stored_playlist>;

constexpr playlist_row id_row = playlist_row::at<&stored_playlist::id>(L"").keyed_by(
    [](const stored_playlist& list) { return format_wide(L"playlist%d", list.number); });
constexpr playlist_row name_row = playlist_row::at<&stored_playlist::name>(L"").keyed_by(
    [](const stored_playlist& list) { return format_wide(L"playlist_name%d", list.number); });
constexpr playlist_row playlist_rows[] = {id_row, name_row};

stored_playlist stored_playlist_at(int number) {
    stored_playlist list{number};
    load_settings(settings(), playlist_rows, list);
    return list;
}

// A damaged settings file can hold an id with a character that no file name may hold, so no file can hold its list.
bool names_a_file(std::wstring_view id) {
    return std::ranges::none_of(id, [](wchar_t character) {
        return character < L' ' || std::wstring_view(L"<>:\"/\\|?*").find(character) != std::wstring_view::npos;
    });
}

bool may_be_stored(int number) {
    return number < numbers_always_read || !stored_playlist_at(number).id.empty();
}

void forget_playlists_from(int first) {
    for (int number = first; may_be_stored(number); ++number) {
        const stored_playlist stored = stored_playlist_at(number), emptied{number};
        if (!stored.id.empty())
            save_setting(settings(), id_row, emptied);
        if (!stored.name.empty())
            save_setting(settings(), name_row, emptied);
    }
}

// The lists whose changes were written, and the names of those that could not be.
job_tally store_entries(player& owner) {
    CreateDirectoryW(stored_playlist_folder().c_str(), nullptr);
    job_tally tally;
    for (int index = 0; player_playlist* list = owner.own_playlist_at(index); ++index, ++tally.total)
        if (list->store())
            ++tally.done;
        else
            tally.failures.emplace_back(list->get_name());
    return tally;
}

} // namespace

void playlist_service::on_init() {
    main_.set_view(find_component<view_source>([](view_source& view) { return view.is_main_list(); }).release());
    CreateDirectoryW(stored_playlist_folder().c_str(), nullptr);

    stored_session session;
    load_settings(settings(), init_rows, session);
    main_.set_title_format(session.title_format.c_str());
    mini_.set_title_format(session.title_format.c_str());

    for (int number = 0; may_be_stored(number); ++number) {
        const stored_playlist list = stored_playlist_at(number);
        // An exit that was cut short while it renumbered the lists can leave an id twice.
        if (list.id.empty() || main_.find_playlist(list.id.c_str()))
            continue;
        if (names_a_file(list.id))
            main_.add_stored_playlist(list.id, list.name);
        else
            main_.add_playlist(list.name.c_str(), false);
    }
    if (main_.playlist_count() == 0)
        main_.add_playlist(default_playlist_name, false);
}

void playlist_service::on_start() {
    stored_session session;
    load_settings(settings(), start_rows, session);
    int index = main_.find_playlist_index(session.active_playlist.c_str());
    player_playlist* list = main_.own_playlist_at(std::max(index, 0));
    if (!list)
        return;
    // To a list view, row -1 means every row.
    if (int row = session.last_row; index >= 0 && row >= 0)
        list->view = {.selected_rows = {row}, .top_row = row};
    main_.set_active_playlist(list->get_id());
    main_.set_playing_playlist(list->get_id());
}

void playlist_service::on_quit() {
    store_position();
    const job_tally stored = store_entries(main_);
    store_collection();
    save_setting(settings(), title_format_row, stored_session{.title_format = main_.get_title_format()});
    main_.stop(stop_reason::command);
    mini_.stop(stop_reason::command);
    if (!stored.failures.empty())
        show_job_ending(nullptr, {.unit = L"재생 목록", .verb = L"저장"}, stored);
}

void playlist_service::store_position() {
    playlist* playing = main_.get_playing_playlist();
    playlist* resumed = main_.is_playing() ? playing : main_.get_active_playlist();
    if (!resumed)
        return;
    stored_session session{.active_playlist = resumed->get_id()};
    if (resumed == playing) {
        session.last_row = playing->find_entry(main_.last_track_id().c_str());
        save_setting(settings(), last_row_row, session);
    }
    save_setting(settings(), active_playlist_row, session);
}

// The old numbers are cleared last, so that an exit that is cut short never leaves the settings without playlists.
void playlist_service::store_collection() {
    int number = 0;
    for (playlist* list : main_.get_playlists()) {
        save_settings(settings(), playlist_rows, stored_playlist{number, list->get_id(), list->get_name()});
        ++number;
    }
    forget_playlists_from(number);
}
