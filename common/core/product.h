// The product's name as the user sees it, in the caption of the player's messages.
#pragma once

inline constexpr const wchar_t* product_name = L"VuMo Player";
