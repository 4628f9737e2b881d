// What the tests of the CD plug-in share: a started plug-in with fake drives, and the tracks read as the player
// reads them.
#pragma once

#include "contracts/input.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/input/cdda/fake_drive.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Settings of "vumo_in_cdda.dll" written before the plug-in starts. CDDB is off unless a test turns it on.
void write_cdda_settings(const std::vector<std::pair<const wchar_t*, std::wstring>>& values);

struct started_plugin {
    explicit started_plugin(std::vector<fake_cd::drive> drives);
    kit::loaded_libraries libraries;
};

std::vector<list_info> list_disc(wchar_t letter = L'E');

struct open_track {
    explicit open_track(const std::wstring& path);
    // Until the end, or until the input stops giving bytes.
    std::string read_all(int block = 16384);

    component_ptr<stream> source;
    component_ptr<input> decoder;
};
