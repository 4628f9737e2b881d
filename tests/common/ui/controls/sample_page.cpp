// A library with one options page, which hangs under two parents.
#include "common/core/config_section.h"
#include "common/ui/options_page.h"
#include "contracts/module.h"
#include "tests/common/ui/controls/resource.h"

namespace {

class sample_page : public options_page {
public:
    // The parent's name is also the settings section, so the two registered pages keep separate
    // values.
    explicit sample_page(const wchar_t* parent) : options_page(IDD_SAMPLE_PAGE, L"Sample", parent), settings_(parent) {}

private:
    void on_create() override {
        attach_slider(IDC_SLIDER, 100, 5000, L"%d 밀리초");
        // The range is attached first, because a trackbar holds its position within its range.
        set_slider_pos(IDC_SLIDER, settings_.read_int(L"buffer", 2000));
        set_choices(IDC_COMBO, {L"스피커", L"Headphones"}, 0);
        select_text(IDC_COMBO, settings_.read(L"device"));
        set_checked(IDC_CHECK, settings_.read_bool(L"meta"));
    }

    void on_apply() override {
        settings_.write_int(L"buffer", slider_pos(IDC_SLIDER));
        settings_.write(L"device", selected_text(IDC_COMBO));
        settings_.write_bool(L"meta", checked(IDC_CHECK));
    }

    // Moves the slider only; the 500 is stored when on_apply next runs.
    void on_reset() override { set_slider_pos(IDC_SLIDER, 500); }

    config_section settings_;
};

// These static objects are constructed as the library loads, which registers the page once under
// each parent without any call from outside.
static_component_registrar<sample_page> under_output(L"Output");
static_component_registrar<sample_page> under_stream(L"Stream");

} // namespace
