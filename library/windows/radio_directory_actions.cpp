/*
 * Gives each of the three station windows a constant table of named commands and passes it to
 * table_action_set with a GUID for the set and the key scope of the window. Entries that work on a
 * window hand a member function to `run_if_open` as a template argument, so the tables hold no
 * window pointer. The closing entries name `close_if_open` directly.
 */
#include "library/windows/radio_directory_actions.h"

#include "common/core/core.h"
#include "library/windows/icecast_window.h"
#include "library/windows/ranking_window.h"
#include "library/windows/shoutcast_window.h"

namespace {

constexpr action_item icecast_items[] = {
    {L"아이스캐스트 목록 찾기\tEnter", icecast_window::run_if_open<&icecast_window::find>},
    {L"아이스캐스트 목록 재생", icecast_window::run_if_open<&icecast_window::play>},
    {L"아이스캐스트 목록 추가", icecast_window::run_if_open<&icecast_window::add_to_playlist>},
    {L"아이스캐스트 목록 새로고침", icecast_window::run_if_open<&icecast_window::refresh>},
    {L"아이스캐스트 목록 닫기", icecast_window::close_if_open},
};

constexpr action_item shoutcast_items[] = {
    {L"샤우트캐스트 목록 찾기\tEnter", shoutcast_window::run_if_open<&shoutcast_window::find>},
    {L"샤우트캐스트 목록 재생", shoutcast_window::run_if_open<&shoutcast_window::play>},
    {L"샤우트캐스트 목록 추가", shoutcast_window::run_if_open<&shoutcast_window::add_to_playlist>},
    {L"샤우트캐스트 목록 새로고침", shoutcast_window::run_if_open<&shoutcast_window::refresh>},
    {L"샤우트캐스트 목록 닫기", shoutcast_window::close_if_open},
};

// `play` and `add_to_playlist` are inherited, so `&ranking_window::play` is a pointer to a member
// of radio_directory_window, while `find` and `refresh` point to overrides in ranking_window
// itself.
constexpr action_item ranking_items[] = {
    {L"국내방송 목록 찾기\tEnter", ranking_window::run_if_open<&ranking_window::find>},
    {L"국내방송 목록 재생", ranking_window::run_if_open<&ranking_window::play>},
    {L"국내방송 목록 추가", ranking_window::run_if_open<&ranking_window::add_to_playlist>},
    {L"국내방송 목록 새로고침", ranking_window::run_if_open<&ranking_window::refresh>},
    {L"국내방송 목록 닫기", ranking_window::close_if_open},
};

} // namespace

icecast_directory_actions::icecast_directory_actions()
    : table_action_set(make_guid("{5EEA290D-BD24-4360-9D06-22ED3480027C}"), icecast_window::icecast_scope,
                       icecast_items) {}

shoutcast_directory_actions::shoutcast_directory_actions()
    : table_action_set(make_guid("{C3503F46-9215-4D8F-8BF0-DAA4FA901D18}"), shoutcast_window::shoutcast_scope,
                       shoutcast_items) {}

// The set has a GUID of its own, but its scope must be the constant that the constructor of
// ranking_window uses.
ranking_directory_actions::ranking_directory_actions()
    : table_action_set(make_guid("{B8D89790-CFB1-47D9-9AFF-655C48DC0F38}"), ranking_window::ranking_scope,
                       ranking_items) {}
