#include "tests/stress/readers.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/track_extractor.h"
#include "shared/equalizer/preset_file.h"
#include "tests/kit/files.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/formats/track_reader.h"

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

} // namespace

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
