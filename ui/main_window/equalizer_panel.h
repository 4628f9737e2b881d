// The equalizer page of the main window. Without an equalizer its sliders rest in the middle. UI thread only.
#pragma once

#include "contracts/equalizer.h"
#include "ui/main_window/main_skin.h"

class equalizer_panel : private eq_listener {
public:
    explicit equalizer_panel(main_skin& skin) : skin_(skin) {}

    void connect();
    // Once for each skin: the tips of the sliders name the band and its gain.
    void label_sliders();
    void redraw();
    void apply_sliders();

    void toggle();
    void reset();
    void step(int band, bool down);

private:
    void on_enabled(bool enabled) override;
    void on_preset() override { redraw(); }
    void on_bands(const double*) override {}

    main_skin& skin_;
};
