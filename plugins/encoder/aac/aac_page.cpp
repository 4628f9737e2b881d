#include "plugins/encoder/aac/aac_page.h"

#include "common/core/product.h"
#include "common/core/text.h"
#include "plugins/encoder/aac/aac_settings.h"
#include "plugins/encoder/aac/resource.h"

namespace {

constexpr int mpeg2_choice = 1;

std::vector<std::wstring> numbers(std::span<const int> values) {
    std::vector<std::wstring> texts;
    for (int value : values)
        texts.push_back(format_wide(L"%03d", value));
    return texts;
}

} // namespace

aac_page::aac_page(const wchar_t* name, writer_use use) : options_page(IDD_AAC_PAGE, name, L"Encoder"), use_(use) {}

void aac_page::on_create() {
    attach_slider(IDC_BANDWIDTH, 4000, 48000, L"%d Hz");
    set_choices(IDC_MPEG, {L"MPEG4", L"MPEG2"});
    set_choices(IDC_OBJECT, {L"Main", L"Low Complexity", L"LTP"});
    // The encoder always writes ADTS frames, and codes the fourth of six channels as the LFE channel.
    enable({IDC_RAW, IDC_LFE}, false);
    stored_ = aac_settings.read(use_);
    show(stored_);
}

void aac_page::show(const std::vector<int>& values) {
    const bool quality = values[aac_bitrate_mode] == 0;
    set_checked(IDC_QUALITY_MODE, quality);
    set_checked(IDC_BITRATE_MODE, !quality);
    fill_rates(quality, quality ? values[aac_quality] : values[aac_bitrate]);
    select(IDC_MPEG, checked_index(values[aac_mpeg], 2, 0));
    select(IDC_OBJECT, checked_index(values[aac_object], 3, aac_low_complexity));
    set_checked(IDC_USE_BANDWIDTH, values[aac_use_bandwidth] == 1);
    set_slider_pos(IDC_BANDWIDTH, values[aac_bandwidth]);
    enable(IDC_BANDWIDTH, values[aac_use_bandwidth] == 1);
    set_checked(IDC_MID_SIDE, values[aac_allow_ms] != 0);
    set_checked(IDC_TNS, values[aac_use_tns] != 0);
    set_checked(IDC_RAW, false);
    set_checked(IDC_LFE, values[aac_use_lfe] != 0);
}

void aac_page::fill_rates(bool quality, int selected) {
    const std::span<const int> table = quality ? std::span<const int>(aac_qualities) : std::span<const int>(aac_kbps);
    set_choices(IDC_RATE, numbers(table), checked_index(selected, int(table.size()), quality ? 9 : 8));
}

void aac_page::on_command(int id, int code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDC_QUALITY_MODE || id == IDC_BITRATE_MODE) {
        const bool quality = id == IDC_QUALITY_MODE;
        set_checked(IDC_QUALITY_MODE, quality);
        set_checked(IDC_BITRATE_MODE, !quality);
        fill_rates(quality, quality ? stored_[aac_quality] : stored_[aac_bitrate]);
    } else if (id == IDC_USE_BANDWIDTH) {
        enable(IDC_BANDWIDTH, checked(IDC_USE_BANDWIDTH));
    }
}

void aac_page::on_apply() {
    if (selection(IDC_MPEG) == mpeg2_choice && selection(IDC_OBJECT) == aac_ltp) {
        MessageBoxW(owner_window(), L"Mpeg2에는 LTP Type이 존재하지 않습니다", product_name, MB_ICONWARNING);
        return;
    }
    std::vector<int> values = aac_settings.read(use_);
    const bool quality = checked(IDC_QUALITY_MODE);
    values[aac_bitrate_mode] = quality ? 0 : 1;
    if (selection(IDC_RATE) >= 0)
        values[quality ? aac_quality : aac_bitrate] = selection(IDC_RATE);
    values[aac_use_bandwidth] = checked(IDC_USE_BANDWIDTH);
    values[aac_bandwidth] = slider_pos(IDC_BANDWIDTH);
    if (selection(IDC_MPEG) >= 0)
        values[aac_mpeg] = selection(IDC_MPEG);
    if (selection(IDC_OBJECT) >= 0)
        values[aac_object] = selection(IDC_OBJECT);
    values[aac_allow_ms] = checked(IDC_MID_SIDE);
    values[aac_use_tns] = checked(IDC_TNS);
    aac_settings.write(use_, values);
    stored_ = values;
}

void aac_page::on_reset() {
    std::vector<int> defaults = aac_settings.defaults();
    defaults[aac_use_lfe] = stored_[aac_use_lfe];
    show(defaults);
    on_apply();
}
