/*
 * Shows the stored playback settings on an options page and writes them back on apply. The
 * controls in `general_rows` are moved to and from the settings store together, while the
 * ReplayGain mode and preamp are handled apart, because the applier keeps them. Reset goes through
 * the controls too: it shows the defaults and then applies what is shown.
 */
#include "playback/general_page.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "contracts/mpeg_decoder.h"
#include "contracts/output.h"
#include "playback/replaygain.h"
#include "playback/resource.h"
#include "playback/settings_store.h"

namespace {

constexpr double reference_level_db = 89;

// The second figure is the preamp on top of the reference level: -350 gives "-3.50 dB(85.50 dB)".
std::wstring preamp_label(int hundredths) {
    const double preamp = hundredths / 100.0;
    return format_wide(L"%.2f dB(%.2f dB)", preamp, preamp + reference_level_db);
}

} // namespace

general_page::general_page() : options_page(IDD_GENERAL, L"playback_general") {}

void general_page::on_create() {
    // The lists and the slider's range come first, since the values shown afterwards select among
    // them.
    fill_lists();
    attach_slider(IDC_PREAMP, -replaygain::preamp_limit_hundredths, replaygain::preamp_limit_hundredths, preamp_label);
    replaygain& applier = replaygain::instance();
    show_settings(general_rows, settings_store::instance().general());
    show_replaygain(applier.get_mode(), applier.preamp_hundredths());
}

void general_page::fill_lists() {
    for (auto decoder : components<mpeg_decoder>())
        if (!decoder->is_hidden())
            add_choice(IDC_MPEG_DECODER, or_empty(decoder->get_name()));
    for (auto candidate : components<output>())
        add_choice(IDC_OUTPUT, or_empty(candidate->get_name()));
    set_choices(IDC_RESOLUTION,
                {L"16비트 고정소수점", L"24비트 고정소수점", L"32비트 고정소수점", L"32비트 부동소수점"});
    set_choices(IDC_DITHER, {L"없음", L"Noise Rectangle", L"Noise Triangle", L"Noise Shape"});
    set_choices(IDC_PRIORITY, {L"보통", L"보통보다 높게", L"아주 높게", L"가장 높게"});
    // The order has to follow the values of `replaygain_mode`, because the index is cast to the
    // mode and back.
    set_choices(IDC_REPLAYGAIN_MODE, {L"사용하지 않음", L"트랙 게인", L"앨범 게인"});
}

void general_page::show_replaygain(replaygain_mode mode, int preamp_hundredths) {
    select(IDC_REPLAYGAIN_MODE, static_cast<int>(mode));
    set_slider_pos(IDC_PREAMP, preamp_hundredths);
}

void general_page::on_command(int id, int code) {
    if (id == IDC_CONFIGURE_OUTPUT && code == BN_CLICKED)
        configure_output();
}

// Works on the output selected in the list, even before it is applied. `chosen` is held until the
// dialog closes. Without such an output or a page of its own, nothing opens.
void general_page::configure_output() {
    const component_ptr<output> chosen = core::create_output(selected_text(IDC_OUTPUT).c_str());
    if (config_page* page = chosen ? chosen->get_config_page() : nullptr)
        config_container(page->get_parent_name(), page->get_name()).modal(owner_window());
}

// Starts from the stored values, so that a setting without a row on this page keeps its value.
void general_page::on_apply() {
    general_settings values = settings_store::instance().general();
    read_settings(general_rows, values);
    settings_store::instance().save_general(values);

    replaygain& applier = replaygain::instance();
    replaygain_mode mode = applier.get_mode();
    // With nothing selected the index is negative, and the present mode stays.
    if (selection(IDC_REPLAYGAIN_MODE) >= 0)
        mode = static_cast<replaygain_mode>(selection(IDC_REPLAYGAIN_MODE));
    applier.set_mode(mode);
    // The slider counts hundredths: 250 sets 2.5 dB.
    applier.set_preamp(slider_pos(IDC_PREAMP) / 100.0);
    applier.save();
}

void general_page::on_reset() {
    show_defaults(general_rows);
    show_replaygain(replaygain_mode::off, replaygain::default_preamp_hundredths);
    on_apply();
}
