// The `event_manager`. Its handlers are collected once, before other threads run, so firing takes no lock.
#pragma once

#include "contracts/app_lifecycle.h"
#include "contracts/event_manager.h"

#include <vector>

class event_dispatcher : public static_component<event_manager> {
public:
    static event_dispatcher& instance();

    void fire(event_type type, component* subject, int param) override;
    void collect_handlers();

private:
    std::vector<event_handler*> handlers_;
};

class event_handler_collector : public static_component<app_lifecycle> {
public:
    void on_init() override { event_dispatcher::instance().collect_handlers(); }
};

// Fires through the first `event_manager`.
void announce(event_type type, component* subject, int param);
