// The window "전원 관리", in which the user chooses what the power manager does and what it waits for. Only one
// exists at a time. UI thread.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/event_def.h"

#include <vector>

class power_dialog final : public only_window<power_dialog, framed_dialog> {
public:
    // Activates the open dialog, or opens one.
    static power_dialog* open_dialog();
    // Opens it with the event among the chosen ones, selected.
    static void add_event(const GUID& event_id);

    void add_selected();
    void remove_selected();

private:
    power_dialog();

    void on_create() override;
    void on_command(int id, int code) override;

    void fill_events();
    void fill_times();
    void confirm();
    void select_event(const GUID& event_id);
    void show_events();

    // Beside each list box, the events of its rows in order.
    std::vector<event_def*> available_;
    std::vector<event_def*> chosen_;
    // How the available list stood when it was filled, so that a removed event goes back to its place.
    std::vector<event_def*> initial_order_;
};
