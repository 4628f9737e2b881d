// Turns an Ogg Vorbis file into one record per link.
#pragma once

#include "contracts/file_expander.h"

class ogg_chain_expander : public static_component<file_expander> {
public:
    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override;
};
