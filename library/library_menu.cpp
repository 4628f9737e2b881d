/*
 * Fills a menu group from a constant table that pairs each title with the function that opens its
 * window.
 */
#include "library/library_menu.h"

#include "library/library_windows.h"

namespace {

// The bar separates menu levels, so titles with the same beginning share a submenu.
const menu_item library_items[] = {
    {L"라이브러리|앨범 리스트", open_album_list_window},
    {L"라이브러리|파일/라이브러리 검색", open_search_window},
    {L"라이브러리|바인드 폴더 관리", open_bind_folder_window},
    {L"라이브러리|즐겨 찾기 앨범 관리", open_favorite_album_window},
    {L"라이브러리|인터넷 방송|샤우트캐스트", open_shoutcast_window},
    {L"라이브러리|인터넷 방송|아이스캐스트", open_icecast_window},
    {L"라이브러리|인터넷 방송|국내 방송", open_radio_ranking_window},
    {L"라이브러리|인터넷 방송|즐겨 찾기", open_favorite_radio_window},
};

} // namespace

library_menu::library_menu() : table_menu_group(L"Library", menu_position::view, library_items) {}
