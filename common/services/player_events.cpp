#include "common/services/player_events.h"

#include "common/services/event_dispatcher.h"

namespace {

// In the order of player_event. Some share an id, and stored choices of events depend on that.
auto& definitions() {
    static constant_event_def table[] = {
        {mute_event_id, L"음소거"},
        {volume_event_id, L"볼륨 이동"},
        {pause_event_id, L"일시 정지"},
        {previous_event_id, L"이전 트랙"},
        {next_event_id, L"다음 트랙"},
        {playlist_finished_event_id, L"플레이 리스트 재생 완료시"},
        {stop_event_id, L"강제 재생 정지"},
        {play_event_id, L"강제 재생 시작"},
        {seek_event_id, L"트랙바 이동할 때"},
        {track_changed_event_id, L"트랙이 바뀔 때"},
        {track_started_event_id, L"트랙이 시작될 때"},
        {make_guid("{19B7E8BF-9CB7-4441-8CF8-1CEB38CFE2AD}"), L"음악 방송 타이틀 변경시"},
        {make_guid("{CBDB9CA1-A8FE-4D6F-AE92-91FA6D8CFBCC}"), L"트랙 추가할 때"},
        {make_guid("{14894584-A929-48A6-944E-1C091A504D14}"), L"트랙 삽입할 때"},
        {make_guid("{D60D1EAA-B094-4969-B19B-E66786B6DCFF}"), L"트랙 삭제할 때"},
        {make_guid("{D60D1EAA-B094-4969-B19B-E66786B6DCFF}"), L"리스트 정렬할 때"},
        {make_guid("{D60D1EAA-B094-4969-B19B-E66786B6DCFF}"), L"트랙 정보 업데이트할 때"},
        {make_guid("{902B9B34-7874-43C0-8379-B0B9450A4403}"), L"플레이리스트 추가할 때"},
        {make_guid("{626601AD-0439-401F-BC6A-F83E0C3E5536}"), L"플레이리스트 삭제할 때"},
        {make_guid("{615C33B8-BB4D-40BF-9226-35B87DE8D12D}"), L"재생 플레이리스트가 바뀔 때"},
        {make_guid("{C6BAD5E0-19BB-4232-BFB3-C3ADF31513AD}"), L"활성화된 플레이리스트가 바뀔 때"},
        {make_guid("{C6BAD5E0-19BB-4232-BFB3-C3ADF31513AD}"), L"플레이리스트 앞으로 이동"},
        {make_guid("{2DFE1BF6-9898-4131-8576-C25B55F4D156}"), L"플레이리스트 뒤로 이동"},
        {make_guid("{CCF57881-C189-438A-BE83-200AA599B6B0}"), L"재생 큐 변경할 때"},
        {make_guid("{944310CA-B5F1-47FA-B205-DC1D0F34A7E2}"), L"[미니플레이어]트랙이 시작될 때"},
        {make_guid("{F4742B39-45E2-40A9-AE59-4E4567D62BFD}"), L"[미니플레이어]트랙이 바뀔 때"},
        {make_guid("{46BD0D01-F9C0-4031-B81C-1C06BD04F7CC}"), L"[미니플레이어]트랙바 이동할 때"},
        {make_guid("{50BA435F-944A-48A8-9E50-EA1DC77EFC81}"), L"[미니플레이어]강제 재생 시작"},
        {make_guid("{E93F7EB6-70C9-4E22-8248-B85B03163288}"), L"[미니플레이어]강제 재생 정지"},
        {make_guid("{CC0EC97B-8897-4E99-9F1F-5B03A0F95DBD}"), L"[미니플레이어]플레이 리스트 재생 완료시"},
        {make_guid("{9E6F7F50-7761-43BB-8F59-8590AF47BFCE}"), L"[미니플레이어]다음 트랙"},
        {make_guid("{66F363CF-918F-4D81-9F98-78634F19A7B6}"), L"[미니플레이어]이전 트랙"},
        {make_guid("{034D3C1C-EC69-4740-9D0D-FB6F89B8489D}"), L"[미니플레이어]일시 정지"},
        {make_guid("{AC5CD199-D1C8-44D2-BBD9-BCCE93DEAE00}"), L"[미니플레이어]볼륨 이동"},
        {make_guid("{1E5CF73F-C7C8-46EE-A989-FD6930F9AD4B}"), L"[미니플레이어]음소거"},
        {make_guid("{D15A27F2-DAFA-476C-B7FA-FF03CA94BC54}"), L"[미니플레이어]트랙 추가할 때"},
        {make_guid("{2DE78195-AC33-4E6C-B606-B526564B86AF}"), L"[미니플레이어]트랙 삽입할 때"},
        {make_guid("{809D0534-4463-4B70-AEDE-3667C7DAEAE2}"), L"[미니플레이어]트랙 삭제할 때"},
        {make_guid("{F9312120-7CE0-4238-870B-A07DF66793ED}"), L"[미니플레이어]리스트 정렬할 때"},
    };
    return table;
}

} // namespace

void fire_player_event(player_event event) {
    announce(event_type::event, &definitions()[int(event)], event_manager::no_param);
}

player_event_registrars::player_event_registrars() {
    for (auto event = std::rbegin(definitions()); event != std::rend(definitions()); ++event)
        records_.emplace_back(&*event);
}
