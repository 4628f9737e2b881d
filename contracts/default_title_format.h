#pragma once

// What makes an entry's display text until the user chooses another format.
inline constexpr const wchar_t* default_title_format =
    L"$if2(%artist%,join(%artist%,\" - \"))$if(%title%,%title%,fname(%file%))";
