// Chooses the band count, moves the bands and keeps the presets. Every change is heard at once.
#pragma once

#include "common/ui/bitmap_sliderx.h"
#include "common/ui/options_page.h"
#include "common/ui/staticx.h"
#include "plugins/dsp/equalizer2/band_tables.h"
#include "shared/equalizer/preset_file.h"

class equalizer2_page : public options_page {
public:
    static equalizer2_page& instance();

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // Number 0 is the preamplifier.
    struct fader {
        bitmap_sliderx slider;
        staticx label;
    };

    equalizer2_page();

    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    void create_fader(int number);
    void move_fader(int number, int position);
    void update_tooltip(int number);
    void load_band_count(int count);
    // Where neighbouring labels would touch, every second one stands lower.
    void place_labels(int count);
    void switch_band_count(int count);
    void use_values(const band_values& values);

    preset_file presets() const;
    void load_preset();
    void save_preset();
    void delete_preset();
    void complain(const wchar_t* text) const;

    band_values values_;
    std::array<fader, most_bands + 1> faders_;
};
