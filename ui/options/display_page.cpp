#include "ui/options/display_page.h"

#include <set>

#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/text_style.h"
#include "contracts/default_title_format.h"
#include "contracts/play_manager.h"
#include "ui/app_settings.h"
#include "ui/options/resource.h"
#include "ui/options/title_format_help.h"
#include "ui/playlist/list_window.h"
#include "ui/playlist/row_listener.h"

namespace {

constexpr int smallest_points = 8;
constexpr int largest_points = 18;
constexpr int history_length = 20;
constexpr int longest_format = 1024;

// The title formats chosen before, the latest first.
struct format_history {
    std::vector<std::wstring> formats;
};

using history_row = setting_row<format_history>;
constexpr history_row history_rows[] = {
    history_row::at<&format_history::formats>(L"title_format%d").numbered(0, history_length),
};

int CALLBACK collect_truetype_face(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    if (type & TRUETYPE_FONTTYPE)
        reinterpret_cast<std::set<std::wstring>*>(faces)->insert(font->lfFaceName);
    return TRUE;
}

std::vector<std::wstring> truetype_faces() {
    std::set<std::wstring> faces;
    const HDC screen = GetDC(nullptr);
    EnumFontsW(screen, nullptr, collect_truetype_face, reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(nullptr, screen);
    return {faces.begin(), faces.end()};
}

void change_title_format(play_manager& player, const std::wstring& format) {
    if (format.empty() || equal_ignoring_case(format, player.get_title_format()))
        return;
    player.set_title_format(format.c_str());
    for (playlist* list : player.get_playlists())
        for (const list_info* entry : std::vector(list->begin(), list->end()))
            list->update_entry(entry->entry_id.c_str(), list_info(*entry));
}

void refresh_view(play_manager& player) {
    list_window* window = list_window_of(player.get_id());
    if (!window)
        return;
    window->view.apply_settings();
    if (playlist* active = player.get_active_playlist())
        player.set_active_playlist(active->get_id());
}

} // namespace

display_page::display_page() : options_page(IDD_DISPLAY_PAGE, L"Display") {}

void display_page::on_create() {
    set_choices(IDC_FONT_FACE, truetype_faces());
    for (int points = smallest_points; points <= largest_points; ++points)
        add_choice(IDC_FONT_SIZE, std::to_wstring(points));
    const list_look look = list_look::load();
    show_look(look.icons, look.font_face, look.font_points);
    load_history();
}

void display_page::on_command(int id, int) {
    if (id == IDC_TITLE_DEFAULT)
        set_text(IDC_TITLE_FORMAT, default_title_format);
    else if (id == IDC_TITLE_HELP)
        show_title_format_help(owner_window());
}

void display_page::on_apply() {
    const std::wstring format = text(IDC_TITLE_FORMAT);
    store_look();
    store_history();
    for (bool main : {true, false}) {
        change_title_format(*core::get_player(main), format);
        refresh_view(*core::get_player(main));
    }
}

void display_page::on_reset() {
    show_look(true, default_font_face(), std::to_wstring(default_font_points()));
    set_text(IDC_TITLE_FORMAT, default_title_format);
    on_apply();
}

// A stored font that the lists do not offer joins them, so that saving the page keeps it.
void display_page::show_look(bool icons, const std::wstring& face, const std::wstring& points) {
    set_checked(IDC_ROW_ICONS, icons);
    set_checked(IDC_ROW_NUMBERS, !icons);
    for (const auto& [id, value] : {std::pair(IDC_FONT_FACE, face), std::pair(IDC_FONT_SIZE, points)})
        if (!select_text(id, value))
            select(id, add_choice(id, value));
}

void display_page::store_look() {
    list_look{.icons = checked(IDC_ROW_ICONS),
              .font_face = selected_text(IDC_FONT_FACE),
              .font_points = selected_text(IDC_FONT_SIZE)}
        .save();
}

void display_page::load_history() {
    SendMessageW(item(IDC_TITLE_FORMAT), CB_LIMITTEXT, longest_format, 0);
    format_history history;
    load_settings(app_section(), history_rows, history);
    for (const std::wstring& format : history.formats)
        add_choice(IDC_TITLE_FORMAT, format);
    utility::recent_list(item(IDC_TITLE_FORMAT), core::get_player(true)->get_title_format(), history_length);
}

void display_page::store_history() {
    utility::recent_list(item(IDC_TITLE_FORMAT), text(IDC_TITLE_FORMAT).c_str(), history_length);
    save_settings(app_section(), history_rows, format_history{choices(IDC_TITLE_FORMAT)});
}
