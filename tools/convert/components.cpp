#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/event_def.h"
#include "contracts/module.h"
#include "tools/convert/convert_dsp_chain.h"

namespace {

class convert_dsp_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override { conversion_chain().load(); }
    void on_quit() override { conversion_chain().clear(); }
};

static_component_registrar<convert_dsp_lifecycle> lifecycle_record;
static_component_registrar<constant_event_def> complete_event(make_guid("{A92C1B48-AF53-4F2F-8DA8-0FBB1DCE09A2}"),
                                                              L"변환(시디리핑)이 자동 완료될 때");
component_info_registrar info_record(L"Convert/CDRip Manager", L"1.4", L"VuMo Convert/CDRip Manager");

} // namespace
