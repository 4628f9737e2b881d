// Lists the tracks inside a container: a CD, a cue sheet, an archive, a chained Ogg file. Called on any thread.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <vector>

class file_expander : public component {
public:
    static constexpr GUID kind = make_guid("{0AAD2EE8-436B-4EC2-9810-0A7F87169588}");

    // Appends a complete record per track. False, with `tracks` untouched, when the path is not for this expander. A
    // track that the container names but cannot give, as one whose audio file is missing, comes as a record with an
    // empty `path` and a `display` that names it, as `playlist_reader::read_all` gives such entries: the caller leaves
    // it out and tells the user.
    virtual bool expand(const wchar_t* path, std::vector<list_info>& tracks) = 0;
};
