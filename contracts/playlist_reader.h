// Reads one playlist format, from a file or a network address. Called on any thread.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <vector>

class playlist_reader : public component {
public:
    static constexpr GUID kind = make_guid("{CED3C75B-DD5C-4B26-B9E7-C8148C8BEC47}");

    // Appends a record per entry. False, with `entries` untouched, when the path is no playlist of this format.
    virtual bool read(const wchar_t* path, std::vector<list_info>& entries) = 0;
};
