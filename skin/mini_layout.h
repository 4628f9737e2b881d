// The mini player's window.
#pragma once

#include "skin/window_layout.h"

class mini_layout : public window_layout {
public:
    mini_layout();

private:
    std::unique_ptr<skinned_window> build(int type, const skin_params& params) override;
};
