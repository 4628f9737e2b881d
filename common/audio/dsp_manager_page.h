#pragma once

#include "common/audio/playback_dsp_manager.h"
#include "common/ui/options_page.h"

// The options page on which the user builds the chain of effects. Every move is heard at once; only applying and
// resetting the page store the chain.
class dsp_manager_page : public options_page {
public:
    dsp_manager_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override { manager_.save(); }
    void on_reset() override;

    void add_selected();
    void remove_selected();
    void move_selected(int places);
    void configure_selected();
    // Takes an entry out of one list, appends it to the other and selects it there. Answers its name.
    std::wstring transfer(int from_list, int index, int to_list);

    playback_dsp_manager& manager_ = playback_dsp_manager::instance();
};
