// The options page for the decoder, the thread's priority, ReplayGain and the output.
#pragma once

#include "common/ui/options_page.h"
#include "contracts/replaygain_applier.h"
#include "playback/settings_values.h"

class general_page final : public options_page {
public:
    general_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    void fill_lists();
    void show_replaygain(replaygain_mode mode, int preamp_hundredths);
    void configure_output();
};
