#include "ui/dialogs/playlist_search.h"

#include "common/core/core.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "ui/dialogs/resource.h"
#include "ui/main_window/work_area.h"

namespace {

constexpr int most_lists_without_progress = 2;

play_manager& player() {
    return *core::get_player(true);
}

struct running_search {
    void look_in(playlist& list) {
        for (const list_info* entry :
             list.search(keyword.c_str(), options.by_path, options.by_artist, options.by_title, options.by_album))
            hits.push_back({entry->display, list.get_name(), list.get_id(), entry->entry_id});
    }

    std::wstring keyword;
    search_options options;
    std::vector<search_hit> hits;
};

// Searches one playlist for each timer message. Painting and input come before a timer, so the dialog stays alive; and
// no playlist can be edited or removed while it is being searched, as it could under a worker thread.
class find_progress_dialog : public framed_dialog {
public:
    explicit find_progress_dialog(running_search& search) : framed_dialog(IDD_FIND_PROGRESS), search_(search) {}

private:
    void on_create() override {
        const RECT owner = screen_rect_of(GetWindow(hwnd, GW_OWNER)), own = screen_rect_of(hwnd);
        move_window_to(hwnd, {owner.left + (width_of(owner) - width_of(own)) / 2,
                              owner.top + (height_of(owner) - height_of(own)) / 2});
        SetTimer(hwnd, 0, USER_TIMER_MINIMUM, nullptr);
    }

    void on_timer(UINT_PTR) override {
        playlist* list = player().playlist_at(next_index_++);
        if (!list)
            return close(IDOK);
        set_text(IDC_PROGRESS_PLAYLIST, list->get_name());
        UpdateWindow(item(IDC_PROGRESS_PLAYLIST));
        search_.look_in(*list);
    }

    void on_command(int id, int) override {
        if (id == IDC_PROGRESS_CANCEL)
            close();
    }

    running_search& search_;
    int next_index_ = 0;
};

} // namespace

playlist* search_hit::find_playlist() const {
    return player().find_playlist(playlist_id.c_str());
}

list_info* search_hit::find_entry() const {
    playlist* list = find_playlist();
    return list ? list->entry_at(list->find_entry(entry_id.c_str())) : nullptr;
}

std::vector<search_hit> search_playlists(HWND owner, const std::wstring& keyword, const search_options& options) {
    if (keyword.empty())
        return {};
    running_search search{keyword, options};
    if (!options.in_all_playlists) {
        if (playlist* active = player().get_active_playlist())
            search.look_in(*active);
    } else if (player().playlist_count() > most_lists_without_progress) {
        find_progress_dialog(search).run(owner);
    } else {
        for (playlist* list : player().get_playlists())
            search.look_in(*list);
    }
    return std::move(search.hits);
}
