#include "tests/stress/readers.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/app_lifecycle.h"
#include "contracts/menu_group.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/track_extractor.h"
#include "library/bind_folders.h"
#include "library/library_store.h"
#include "library/radio/icecast_directory.h"
#include "library/radio/ranking_directory.h"
#include "library/radio/shoutcast_directory.h"
#include "library/windows/favorite_album_file.h"
#include "library/windows/favorite_stations.h"
#include "library/windows/saved_search.h"
#include "plugins/input/cdda/cddb_client.h"
#include "plugins/utility/vumo_ripper/stream_ripper.h"
#include "session/cast_server/cast_server.h"
#include "session/source_client/source_client.h"
#include "shared/equalizer/preset_file.h"
#include "tests/kit/files.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <atomic>
#include <gtest/gtest.h>
#include <ranges>

namespace {

// A decoder that never ends is caught by the watchdog; one that delivers for ever is a long track.
void play_some(input& decoder) {
    constexpr int most_blocks = 24;
    format_info format;
    decoder.get_format(&format);
    std::string block(4096 * format.frame_size(), '\0');
    for (int blocks = 0, count = 0; blocks < most_blocks && count >= 0; blocks += count > 0)
        if ((count = decoder.read(block.data(), int(block.size()))) == 0)
            Sleep(1);
    decoder.get_position();
}

void play(const list_info& track) {
    const track_reader reader(track);
    if (!reader.decoder)
        return;
    play_some(*reader.decoder);
    if (!reader.decoder->can_seek())
        return;
    for (double seconds : {reader.format().duration * 0.7, 0.1}) {
        reader.decoder->seek(seconds);
        play_some(*reader.decoder);
    }
}

bool retag(const list_info& track) {
    const track_tag tag(track);
    if (!tag.fields)
        return false;
    tag.fields->get_info();
    for (const wchar_t* name : standard_tag_fields)
        tag.fields->get_field(name);
    return tag.write({{L"TITLE", L"새 제목"}, {L"ARTIST", L""}, {L"COMMENT", std::wstring(300, L'c')}});
}

// The menus, the key bindings and the global hotkeys are read when the main window comes, and end with it.
void restart_key_services(void (app_lifecycle::*hook)()) {
    const HMODULE common = GetModuleHandleW(L"vumo_common.dll");
    for (auto hooks : components<app_lifecycle>()) {
        HMODULE owner = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           *reinterpret_cast<const wchar_t* const*>(hooks.get()), &owner);
        if (owner == common)
            (*hooks.*hook)();
    }
}

void use_service_file(const std::wstring& file, const wchar_t* name) {
    kit::write_file(kit::program_path(name), kit::read_file(file));
    restart_key_services(&app_lifecycle::on_start);
    const auto menus = first_component<menu_manager>();
    for (int index = file_menu; index <= miniplayer_del_menu; ++index) {
        menus->prepare_menu(index);
        DestroyMenu(menus->create_hmenu());
    }
    std::vector<menu_item_entry> items;
    menus->collect_items(items);
    restart_key_services(&app_lifecycle::on_main_window_destroy);
}

} // namespace

void use_menu_file(const std::wstring& file) {
    use_service_file(file, L"vumo_menu.xml");
}

void use_action_file(const std::wstring& file) {
    use_service_file(file, L"vumo_action.xml");
}

void use_hotkey_file(const std::wstring& file) {
    use_service_file(file, L"vumo_hotkey.xml");
}

void use_tracks(const std::wstring& file) {
    std::vector<list_info> tracks = tracks_of(file);
    if (tracks.empty())
        tracks.push_back({.path = file});
    for (const list_info& track : tracks | std::views::take(2)) {
        play(track);
        const std::string before = kit::read_file(file);
        if (!retag(track)) {
            ASSERT_TRUE(kit::read_file(file) == before) << "a write that failed has changed the file";
        }
    }
}

void use_legacy_charsets(const std::wstring& file) {
    std::vector<list_info> rows = {{.path = file}};
    for (int track : {0, 1, 2, 3})
        rows.push_back({.track = track, .subtrack = true, .path = std::to_wstring(track) + L"|a.wav|" + file});
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"IConv Convert"))
            for (int item : {2, 7}) // EUC-KR and SHIFT-JIS
                for (list_info& row : rows) {
                    list_info copy = row;
                    group->execute(item, {&copy});
                }
}

void use_playlist(const std::wstring& file) {
    playlist& list = *core::get_player(true)->playlist_at(0);
    list.add(file.c_str());
    EXPECT_TRUE(list.save(kit::temp_path(L"saved.vpl").c_str()));
    list.clear();
}

void use_reply(const std::wstring& file) {
    const kit::server server([reply = kit::read_file(file)](kit::connection& client) {
        client.read_request();
        client.send(reply);
    });
    play({.path = server.url(L"/live")});
}

void use_extracts(const std::wstring& file) {
    const std::wstring_view format = has_extension(file, {L"mp3"}) ? L"mpeg" : extension_of(file);
    auto extractor = find_component<track_extractor>(
        [&](track_extractor& candidate) { return equal_ignoring_case(candidate.get_format_name(), format); });
    auto source = core::create_stream(file.c_str(), false);
    ASSERT_TRUE(extractor && source);
    extractor->open(source.get());
    const double length = extractor->get_length();
    for (auto [start, end] : {std::pair{0.0, length / 3}, {length / 3, -1.0}, {-1.0, 1e9}}) {
        std::FILE* output = _wfopen(kit::temp_path(L"cut").c_str(), L"wb");
        extractor->extract(output, start, end);
        std::fclose(output);
    }
}

void use_ripper_reply(const std::wstring& file) {
    const kit::server server([reply = kit::read_file(file)](kit::connection& client) {
        client.read_request();
        client.send(reply);
    });
    stream_ripper ripper;
    if (ripper.open(server.url(), kit::temp_path(L"ripped"), true) == rip_result::started)
        (void)kit::wait_until([&] { return !ripper.is_running(); });
    ripper.close();
}

void use_cddb_reply(const std::wstring& file) {
    const kit::server server([reply = kit::read_file(file)](kit::connection& client) {
        client.read_request();
        client.send(reply);
    });
    cddb_client client;
    std::vector<cddb_site> sites;
    client.get_sites(L"127.0.0.1", L"/~cddb/cddb.cgi", server.port(), sites);
    const cddb_site site{.host = L"127.0.0.1", .port = server.port()};
    std::vector<cddb_match> matches;
    client.query(site, 0x09001e03, {msf_of_sector(0), msf_of_sector(750)}, matches);
    cddb_disc_record record;
    client.read_entry(site, {.category = L"rock", .disc_id = 0x09001e03}, record);
}

void use_settings(const std::wstring& file) {
    const config_section section(L"app", config_var(file));
    section.read(L"name");
    section.read_int(L"volume");
    section.read_float(L"gain");
    section.write(L"name", L"새 이름");
    EXPECT_EQ(section.read(L"name"), L"새 이름");
}

void use_presets(const std::wstring& file) {
    constexpr double flat[3] = {};
    const preset_file presets(file, std::size(flat));
    for (const std::wstring& name : presets.names())
        presets.load(name);
    presets.load_single();
    presets.remove(L"Rock");
    if (presets.add(L"새 것", flat)) {
        EXPECT_TRUE(presets.contains(L"새 것"));
    }
}

void use_library(const std::wstring& file) {
    library_store store;
    store.load(file);
    std::vector<list_info> entries;
    store.get_entries(entries);
    if (!entries.empty())
        store.rename_entry(entries[0].path.c_str(), L"C:\\새 이름.mp3");
    store.save();
}

void use_bind_folders(const std::wstring& file) {
    kit::write_file(bind_folder_file(), kit::read_file(file));
    std::vector<std::wstring> keys, names;
    read_bind_folder_list(keys, names);
    for (const std::wstring& key : keys) {
        bind_folder definition;
        if (read_bind_folder(key, definition))
            collect_bind_folder_files(definition);
    }
    bind_folder added{.name = L"새 폴더", .folders = {{kit::temp_path(L""), false}}};
    save_bind_folder(added);
    if (!keys.empty())
        delete_bind_folder(keys.front());
}

void use_cast_server_settings(const std::wstring& file) {
    cast_server_config config = read_cast_server_config(file);
    config.port = 0;
    cast_server server(config);
    if (!server.start())
        return;
    auto listener = kit::connection::to_port(server.port());
    listener.send("GET / HTTP/1.0\r\n\r\n");
    listener.read_to_end();
    server.stop();
}

void use_library_data(const std::wstring& file) {
    const std::string bytes = kit::read_file(file);
    for (const wchar_t* name : {L"favorates.xml", L"favorate_cast.xml", L"search.xml"})
        kit::write_file(kit::program_path(std::wstring(L"library\\") + name), bytes);
    for (const favorite_album& album : load_favorite_albums())
        load_album_tracks(album.key);
    save_favorite_album({new_album_key(), L"가수", L"앨범", L""}, {{.path = L"C:\\a.mp3"}});
    save_favorite_stations(load_favorite_stations());
    if (const auto search = load_saved_search())
        save_search(*search);
}

void use_directory_answer(const std::wstring& file) {
    const kit::server server([reply = kit::read_file(file)](kit::connection& client) {
        client.read_request();
        client.send("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n" + reply);
    });
    const config_section settings(L"vumo_library.dll");
    settings.write(L"icecast_directory", server.url(L"/yp.xml"));
    settings.write(L"shoutcast_directory", server.url(L"/sbin/newxml.phtml"));
    settings.write(L"shoutcast_tunein", server.url(L""));
    settings.write(L"ranking_site", server.url(L""));
    const std::atomic<bool> stop = false;
    fetch_icecast_directory(stop);
    fetch_shoutcast_genres(stop);
    fetch_shoutcast_stations(L"Rock", L"", stop);
    fetch_shoutcast_stations(L"", L"노래 & 춤", stop);
    ranking_page page;
    fetch_ranking_page(ranking_page_address(L"", ranking_genres[1].code, 2), false, page, stop);
    fetch_ranking_page(ranking_page_address(L"노래", L"", 0), true, page, stop);
}

void use_server_answer(const std::wstring& file) {
    // The peer ends the connection after its answer: one that stays silent after a damaged answer is waited for as
    // long as a silent server, which the watchdog would take for a hang.
    const kit::server server([reply = kit::read_file(file)](kit::connection& client) {
        std::string head;
        while (!head.ends_with("\n\n") && !head.ends_with("\r\n\r\n"))
            if (const std::string letter = client.read(1); !letter.empty())
                head += letter;
            else
                return;
        client.send(reply);
    });
    for (const int protocol : {protocol_http, protocol_icy}) {
        auto client = create_source_client();
        set_host(*client, "127.0.0.1");
        set_port(*client, protocol == protocol_icy ? server.port() - 1 : server.port());
        set_password(*client, "hackme");
        set_protocol(*client, protocol);
        set_format(*client, format_mpeg);
        if (source_open(*client) == source_ok)
            source_close(*client);
    }
    if (const auto reply = fetch_reply("127.0.0.1", server.port(), "GET /7.html HTTP/1.0\r\n\r\n"))
        shoutcast_listeners(*reply);
}

void use_cast_request(const std::wstring& file) {
    cast_server server({.hostname = "127.0.0.1", .source_password = "hackme", .port = 0, .clients = 2});
    if (!server.start())
        return;
    const std::string bytes = kit::read_file(file);
    for (int round = 0; round < 2; ++round) {
        auto connection = kit::connection::to_port(server.port());
        connection.send(bytes);
        connection.shut_down();
    }
    server.stop();
}
