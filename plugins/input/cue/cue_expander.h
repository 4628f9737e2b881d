// Turns a cue sheet into one record per audio track, and the path of one such track into its record.
#pragma once

#include "contracts/file_expander.h"

class cue_expander : public static_component<file_expander> {
public:
    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override;
};
