// One player runs per program folder, since two would overwrite each other's settings and playlists.
#pragma once

#include "common/core/handles.h"

#include <string>

// How long a second start waits for a player that is still starting, or already ending.
inline constexpr DWORD takeover_patience_ms = 30'000;

// The same for every start from this program folder, and different for other folders.
std::wstring installation_name();

class single_instance {
public:
    single_instance();
    ~single_instance();

    // True once this process is the only player of its folder; it stays so until the object is destroyed.
    bool acquire(DWORD wait_ms);

private:
    unique_handle mutex_;
    bool owned_ = false;
};
