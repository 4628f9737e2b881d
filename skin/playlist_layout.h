// The playlist window.
#pragma once

#include "skin/window_layout.h"

class playlist_layout : public window_layout {
public:
    playlist_layout();

private:
    // Runs inside create(), after the previous skin has been destroyed.
    std::unique_ptr<skinned_window> build(int type, const skin_params& params) override;
};
