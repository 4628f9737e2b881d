// ASX: markup whose entries each name a track by the <ref href="…"/> elements inside them.
#pragma once

#include "playlist/formats/text_playlist_reader.h"

class asx_reader : public text_playlist_reader {
    bool accepts(std::wstring_view path) const override;
    std::optional<std::vector<listed_entry>> parse(std::string_view bytes) const override;
};
