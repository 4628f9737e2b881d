#include "common/services/event_dispatcher.h"

#include "common/core/core.h"

event_dispatcher& event_dispatcher::instance() {
    static event_dispatcher dispatcher;
    return dispatcher;
}

void event_dispatcher::fire(event_type type, component* subject, int param) {
    for (event_handler* handler : handlers_)
        handler->on_event(type, subject, param);
}

void event_dispatcher::collect_handlers() {
    handlers_.clear();
    for (auto handler : components<event_handler>())
        handlers_.push_back(handler.release());
}

void announce(event_type type, component* subject, int param) {
    if (auto manager = first_component<event_manager>())
        manager->fire(type, subject, param);
}
