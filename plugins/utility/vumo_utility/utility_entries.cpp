/*
 * Holds the one list of entries that the menu and the options page share, and moves entries
 * between memory and the settings. Loading and storing use the same field table and number range,
 * so what one writes the other finds.
 */
#include "plugins/utility/vumo_utility/utility_entries.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

namespace {

constexpr int stored_numbers = 500;

// The number takes the place of %d: number 3 is kept as "name3" and "path3".
constexpr list_field<utility_entry> entry_fields[] = {{L"name%d", &utility_entry::name},
                                                      {L"path%d", &utility_entry::target}};

} // namespace

std::vector<utility_entry>& utility_entries() {
    static std::vector<utility_entry> entries;
    return entries;
}

const std::vector<utility_entry>& builtin_entries() {
    static const std::vector<utility_entry> entries = {
        {L"다음(앨범)", L"http://search.daum.net/dsa/search?w=musictab&m=album&q=%album%"},
        {L"다음(아티스트)", L"http://search.daum.net/dsa/search?w=musictab&m=track_singer&q=%artist%"},
        {L"네이버(아티스트)", L"http://search.naver.com/search.naver?where=music&query=%artist%"},
        {L"Gracenote(아티스트)", L"http://www.gracenote.com/gn_korea/music/search-adv.html?q=&qartist=%artist%"},
        {L"벅스뮤직(앨범)", L"http://music.bugs.co.kr/artist/s_artist.asp?s_kind=album&keyword=%album%"},
        {L"벅스뮤직(아티스트)", L"http://music.bugs.co.kr/artist/s_artist.asp?s_kind=artist&keyword=%artist%"},
    };
    return entries;
}

std::vector<utility_entry> load_entries() {
    std::vector<utility_entry> entries = read_list(own_config_section(), entry_fields, 0, stored_numbers);
    // A stored empty list therefore comes back as the built-in entries at the next load.
    return entries.empty() ? builtin_entries() : entries;
}

void store_entries(const std::vector<utility_entry>& entries) {
    write_list(own_config_section(), entry_fields, 0, stored_numbers, entries);
}
