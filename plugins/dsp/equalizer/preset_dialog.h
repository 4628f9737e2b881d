// Lists the presets of the store, and loads, saves or deletes one. It ends with IDOK when that succeeded.
#pragma once

#include "common/ui/framed_dialog.h"
#include "shared/equalizer/preset_file.h"

class preset_dialog : public framed_dialog {
public:
    enum class mode { load, save, remove };

    preset_dialog(mode purpose, preset_file store, band_values values_to_save);

    // Those that were loaded.
    const band_values& values() const { return values_; }

private:
    void lay_out() override;
    void on_create() override;
    void on_command(int id, int code) override;
    void on_double_click();

    bool act();
    bool save();
    bool refuse(const wchar_t* reason);

    mode mode_;
    preset_file store_;
    band_values values_;
};
