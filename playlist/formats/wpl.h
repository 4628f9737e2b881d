// WPL: markup that names each track by a <media src="…"/> element.
#pragma once

#include "playlist/formats/text_playlist_reader.h"

class wpl_reader : public text_playlist_reader {
    bool accepts(std::wstring_view path) const override;
    std::optional<std::vector<listed_entry>> parse(std::string_view bytes) const override;
};
