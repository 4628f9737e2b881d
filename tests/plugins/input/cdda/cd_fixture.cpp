/*
 * Writes the plug-in's settings, sets up fake drives, and lists or reads tracks through the core
 * as a player would. A test calls write_cdda_settings first, then constructs a started_plugin,
 * then lists a disc and opens the paths it got.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/config_section.h"
#include "common/core/core.h"

void write_cdda_settings(const std::vector<std::pair<const wchar_t*, std::wstring>>& values) {
    config_section section(L"vumo_in_cdda.dll");
    // Written first, so that a cddb value among the given ones replaces it.
    section.write(L"cddb", L"0");
    for (const auto& [key, value] : values)
        section.write(key, value);
}

namespace {

std::vector<fake_cd::drive> installed_before_start(std::vector<fake_cd::drive> drives) {
    return drives;
}

} // namespace

started_plugin::started_plugin(std::vector<fake_cd::drive> drives) : libraries(kit::stage::initialised) {
    fake_cd::install(installed_before_start(std::move(drives)));
}

std::vector<list_info> list_disc(wchar_t letter) {
    std::vector<list_info> tracks;
    const std::wstring path = std::wstring(L"cdda://") + letter + L".cda";
    core::add_file(path.c_str(), tracks);
    return tracks;
}

open_track::open_track(const std::wstring& path) {
    list_info track{.path = path};
    source = core::create_stream(path.c_str(), true);
    if (source)
        decoder = core::create_input(source.get(), &track, resolution_int16, 0);
}

// Each call reads on from where the input stands; a track that failed to open gives an empty
// string.
std::string open_track::read_all(int block) {
    std::string bytes;
    std::string buffer(std::size_t(block), '\0');
    for (int got; decoder && (got = decoder->read(buffer.data(), block)) > 0;)
        bytes.append(buffer, 0, std::size_t(got));
    return bytes;
}
