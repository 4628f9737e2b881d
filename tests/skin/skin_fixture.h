// The real skin library, a window to put it on, and every form that the library can give that window.
#pragma once

#include "common/core/core.h"
#include "common/ui/skin/skin.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_provider.h"
#include "tests/common/ui/skin/recording_window.h"
#include "tests/kit/libraries.h"

// The members depend on their order: the libraries are loaded before a provider is looked up in
// them, and unloaded after it is released.
class skin_fixture : public testing::Test {
protected:
    struct form {
        const wchar_t* name;
        int type;
        bool show_panel;
        bool alt_panel;
    };
    static const inline form main{L"main", skin_main_window}, equalizer{L"equalizer", skin_main_window, true},
        headphone{L"headphone", skin_main_window, true, true}, compact{L"compact", skin_compact_window},
        playlist{L"playlist", skin_playlist_window}, mini{L"mini", skin_mini_player},
        mini_options{L"mini_options", skin_mini_player, true};
    static const inline form forms[] = {main, equalizer, headphone, compact, playlist, mini, mini_options};

    // Runs before the members are destroyed, while the window and the provider still exist.
    ~skin_fixture() override { take_off(); }

    // The reference holds only until the next put_on or take_off, which destroys the skin.
    skin& put_on(const form& wanted) {
        take_off();
        const skin_params params{window.hwnd, wanted.show_panel, wanted.alt_panel};
        return *provider->create_skin(wanted.type, &params);
    }

    void take_off() {
        // The compact type is not listed: its skin takes the place of the main window's.
        for (int type : {skin_main_window, skin_playlist_window, skin_mini_player})
            provider->destroy_skin(type);
    }

    // Sorted by id. Ids that the skin lacks are passed over, and the controls still belong to the
    // skin.
    static std::vector<skin_control*> controls_of(const skin& look) {
        std::vector<skin_control*> controls;
        for (unsigned id = 0; id <= dialog_frame_control::minimize; ++id)
            if (skin_control* control = look.get_control(id))
                controls.push_back(control);
        return controls;
    }

    kit::loaded_libraries libraries;
    component_ptr<skin_provider> provider = first_component<skin_provider>();
    recording_window window;
};
