#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "track/aac_extractor.h"
#include "track/ac3_extractor.h"
#include "track/mpeg_extractor.h"
#include "track/ogg_extractor.h"
#include "track/splitter_window.h"
#include "track/track_edit_window.h"

namespace {

factory_component_registrar<aac_extractor> aac_record;
factory_component_registrar<ac3_extractor> ac3_record;
factory_component_registrar<mpeg_extractor> mpeg_record;
factory_component_registrar<ogg_extractor> ogg_record;

constexpr menu_item splitter_file_items[] = {
    {L"트랙 관리|추출", [] { splitter_window::open_window(L"", false); }},
};
constexpr menu_item splitter_playlist_items[] = {
    {L"트랙 관리|추출",
     [](const std::vector<list_info*>& selection) {
         splitter_window::open_window(selection.empty() ? L"" : selection.front()->path, false);
     }},
};

// Actions run on the open window, and do nothing while it is closed.
template <void (splitter_window::*Command)()>
constexpr auto on_splitter = splitter_window::run_command_if_open<Command>;
template <void (track_edit_window::*Command)()>
constexpr auto on_editor = track_edit_window::run_command_if_open<Command>;

constexpr action_item splitter_actions[] = {
    {L"트랙 추출 파일 열기", on_splitter<&splitter_window::choose_sheet>},
    {L"트랙 추출 폴더 열기", on_splitter<&splitter_window::choose_folder>},
    {L"트랙 추출 전체 선택", on_splitter<&splitter_window::check_every_row>},
    {L"트랙 추출 선택 해제", on_splitter<&splitter_window::uncheck_every_row>},
    {L"트랙 추출 도움말", on_splitter<&splitter_window::show_help>},
    {L"트랙 추출 시작", on_splitter<&splitter_window::extract>},
    {L"트랙 추출 닫기", on_splitter<&splitter_window::request_close>},
};

constexpr GUID splitter_set_id = make_guid("{8BB7B8D6-E732-4121-92CF-6E6E95532349}");
constexpr GUID splitter_scope = make_guid("{40C2FE80-BD00-43B1-8558-A1157D24E849}");

static_component_registrar<table_menu_group> splitter_file_menu(L"Track Splitter", menu_position::file_tools,
                                                                splitter_file_items);
static_component_registrar<table_menu_group> splitter_playlist_menu(L"Track Splitter2", menu_position::playlist,
                                                                    splitter_playlist_items);
static_component_registrar<table_action_set> splitter_action_record(splitter_set_id, splitter_scope, splitter_actions);
component_info_registrar splitter_info(L"Track Splitter", L"1.1", L"VuMo Track Splitter");

constexpr menu_item editor_file_items[] = {
    {L"트랙 관리|편집", [] { track_edit_window::open_window(L""); }},
};
constexpr menu_item editor_playlist_items[] = {
    {L"트랙 관리|편집",
     [](const std::vector<list_info*>& selection) {
         track_edit_window::open_window(selection.empty() ? L"" : selection.front()->path);
     }},
};

constexpr action_item editor_actions[] = {
    {L"트랙 편집 파일 열기", on_editor<&track_edit_window::open_file>},
    {L"트랙 편집 무음 분리 리셋", on_editor<&track_edit_window::reset_silence_settings>},
    {L"트랙 편집 무음으로 분리하기", on_editor<&track_edit_window::split_by_silence>},
    {L"트랙 편집 재생 / 일시 정지", on_editor<&track_edit_window::play_or_pause>},
    {L"트랙 편집 정지", on_editor<&track_edit_window::stop_preview>},
    {L"트랙 편집 5초 앞", on_editor<&track_edit_window::jump_back>},
    {L"트랙 편집 5초 뒤", on_editor<&track_edit_window::jump_forward>},
    {L"트랙 편집 선택된 트랙 분할", on_editor<&track_edit_window::split_at_position>},
    {L"트랙 편집 선택된 트랙 고급 저장", on_editor<&track_edit_window::apply_times>},
    {L"트랙 편집 태그 저장", on_editor<&track_edit_window::apply_tag>},
    {L"트랙 편집 트랙 병합(주)", on_editor<&track_edit_window::merge_next_main>},
    {L"트랙 편집 트랙 병합(부)", on_editor<&track_edit_window::merge_next_sub>},
    {L"트랙 편집 도움말", on_editor<&track_edit_window::show_help>},
    {L"트랙 편집 되돌리기", on_editor<&track_edit_window::undo>},
    {L"트랙 편집 다시실행", on_editor<&track_edit_window::redo>},
    {L"트랙 편집 초기 상태로 가기", on_editor<&track_edit_window::reset_to_initial>},
    {L"트랙 편집 히스토리 지우기", on_editor<&track_edit_window::clear_history>},
    {L"트랙 편집 큐시트 저장", on_editor<&track_edit_window::save_cue_sheet>},
    {L"트랙 편집 추출하기", on_editor<&track_edit_window::extract_tracks>},
    {L"트랙 편집 닫기", on_editor<&track_edit_window::request_close>},
};

constexpr GUID editor_set_id = make_guid("{4442B932-D1C3-4B03-AD7D-71AB9D3A9354}");
constexpr GUID editor_scope = make_guid("{E6AC5E49-EFAF-482B-B6AA-F748D9ED95FD}");

static_component_registrar<table_menu_group> editor_file_menu(L"Track Edit", menu_position::file_tools,
                                                              editor_file_items);
static_component_registrar<table_menu_group> editor_playlist_menu(L"Track Edit2", menu_position::playlist,
                                                                  editor_playlist_items);
component_info_registrar editor_info(L"Track Edit", L"1.1", L"VuMo Track Edit");
static_component_registrar<table_action_set> editor_action_record(editor_set_id, editor_scope, editor_actions);

} // namespace
