#include "tests/plugins/utility/tag_manager/tag_manager_watch.h"

#include "common/core/core.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/guid.h"
#include "contracts/module.h"

#include <stdexcept>
#include <string_view>

namespace tag_manager_watch {

std::atomic<int> runs_done = 0;

namespace {

constexpr GUID done_event_id = make_guid("{632916E8-8AD7-48AA-9889-E8B71136DA5D}");

class done_counter : public static_component<event_handler> {
public:
    void on_event(event_type type, component* subject, int) override {
        if (type == event_type::event && *static_cast<event_def*>(subject)->get_id() == done_event_id)
            ++runs_done;
    }
};
static_component_registrar<done_counter> counter;

} // namespace

menu_group& menu() {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Tag Manager"))
            return *group.release(); // static
    throw std::runtime_error("no tag manager menu");
}

} // namespace tag_manager_watch
