#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "track/aac_extractor.h"
#include "track/ac3_extractor.h"
#include "track/mpeg_extractor.h"
#include "track/ogg_extractor.h"
#include "track/splitter_window.h"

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

template <void (splitter_window::*Command)()>
void on_splitter() {
    if (splitter_window* window = splitter_window::open_one())
        (window->*Command)();
}

template <bool Checked>
void check_splitter_rows() {
    if (splitter_window* window = splitter_window::open_one())
        window->check_all(Checked);
}

constexpr action_item splitter_actions[] = {
    {L"트랙 추출 파일 열기", on_splitter<&splitter_window::choose_sheet>},
    {L"트랙 추출 폴더 열기", on_splitter<&splitter_window::choose_folder>},
    {L"트랙 추출 전체 선택", check_splitter_rows<true>},
    {L"트랙 추출 선택 해제", check_splitter_rows<false>},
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

} // namespace
