// The main window, in its normal and its compact mode.
#pragma once

#include "skin/window_layout.h"

#include <span>

class main_layout : public window_layout {
public:
    main_layout();

private:
    std::unique_ptr<skinned_window> build(int type, const skin_params& params) override;
    std::unique_ptr<skinned_window> build_normal(const skin_params& params);
    std::unique_ptr<skinned_window> build_compact(HWND hwnd);
    void cut_elements(int first_id, const dib& sheet, std::span<const RECT> sources);
    void cut_display_elements(const dib& sheet);
};
