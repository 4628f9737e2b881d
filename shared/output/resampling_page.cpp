/*
 * Fills the two lists and passes each choice on through on_resampler_chosen. Showing, resetting
 * and the user's own selection of a resampler all end in take_resampler, which rebuilds the mode
 * list and restores the mode stored for that name.
 */
#include "shared/output/resampling_page.h"

#include "common/audio/find_resampler.h"
#include "shared/output/device_output.h"

resampling_page::resampling_page(unsigned template_id, const wchar_t* name, int resampler_list, int mode_list)
    : options_page(template_id, name, output_page_parent), resampler_list_(resampler_list), mode_list_(mode_list) {}

void resampling_page::show_resamplers(const resampler_choice& chosen) {
    for (auto candidate : components<resampler>())
        add_choice(resampler_list_, candidate->get_name());
    if (const auto found = find_resampler(chosen.name))
        select_text(resampler_list_, found->get_name());
    // A selection made by code sends no CBN_SELCHANGE, so the mode list has to be filled from
    // here.
    take_resampler();
}

void resampling_page::reset_resampler() {
    select_text(resampler_list_, L"FIR");
    take_resampler();
}

void resampling_page::on_command(int id, int code) {
    if (code == CBN_SELCHANGE && id == resampler_list_)
        take_resampler();
    else if (code == CBN_SELCHANGE && id == mode_list_)
        take_mode();
}

void resampling_page::set_numbers(int id, std::span<const int> numbers) {
    for (int number : numbers)
        add_choice(id, std::to_wstring(number));
}

void resampling_page::take_resampler() {
    const std::wstring name = selected_text(resampler_list_);
    // An empty name would stand for the first resampler, not for a missing selection.
    const auto chosen = name.empty() ? nullptr : find_resampler(name);
    if (!chosen)
        return;
    clear_choices(mode_list_);
    if (mode_list* modes = chosen->get_modes())
        for (int index = 0; index < modes->count(); ++index)
            add_choice(mode_list_, modes->name(index));
    resampler_choice stored{name};
    stored.read_mode(own_config_section());
    // The stored mode may lie outside the resampler's present list, and then the first is
    // selected.
    stored.mode = checked_mode(*chosen, stored.mode);
    select(mode_list_, stored.mode);
    on_resampler_chosen(stored);
}

void resampling_page::take_mode() {
    const resampler_choice chosen{selected_text(resampler_list_), selection(mode_list_)};
    // Written under the resampler's name, so take_resampler finds it when that one is chosen
    // again.
    chosen.write_mode(own_config_section());
    on_resampler_chosen(chosen);
}
