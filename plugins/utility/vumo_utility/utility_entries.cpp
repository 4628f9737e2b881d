#include "plugins/utility/vumo_utility/utility_entries.h"

#include "common/core/config_section.h"
#include "common/core/text.h"

namespace {

constexpr int stored_numbers = 500;

std::wstring key(const wchar_t* name, int number) {
    return name + std::to_wstring(number);
}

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

// The player reads these as it starts: one look at the settings file for all of them, not a thousand.
std::vector<utility_entry> load_entries() {
    std::vector<std::wstring> keys;
    for (int number = 0; number < stored_numbers; ++number)
        keys.insert(keys.end(), {key(L"name", number), key(L"path", number)});
    std::vector<std::wstring> texts = own_config_section().read_each(keys);
    std::vector<utility_entry> entries;
    for (std::size_t index = 0; index < texts.size(); index += 2)
        if (!texts[index].empty() && !texts[index + 1].empty())
            entries.push_back({std::move(texts[index]), std::move(texts[index + 1])});
    return entries.empty() ? builtin_entries() : entries;
}

void store_entries(const std::vector<utility_entry>& entries) {
    const config_section settings = own_config_section();
    for (int number = 0; number < stored_numbers; ++number)
        for (const wchar_t* name : {L"name", L"path"})
            if (settings.has(key(name, number).c_str()))
                settings.write(key(name, number).c_str(), L"");
    for (int number = 0; number < std::ssize(entries); ++number) {
        settings.write(key(L"name", number).c_str(), entries[number].name);
        settings.write(key(L"path", number).c_str(), entries[number].target);
    }
}
