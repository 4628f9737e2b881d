/*
 * Keeps two lists in step with the manager's chain of effects: the entries in use, in chain order,
 * and those still to be had. A button acts on the selected entry, changing the lists first and
 * then telling the manager the name that the entry bore. The name is the only link between an
 * entry and the chain, so both sides must change together or the page shows another chain than the
 * one that plays.
 */
#include "common/audio/dsp_manager_page.h"

#include "common/audio/resource.h"
#include "common/core/core.h"
#include "common/core/product.h"
#include "common/ui/config_container.h"

dsp_manager_page::dsp_manager_page() : options_page(IDD_DSP_MANAGER, L"DSP Manager") {}

void dsp_manager_page::on_create() {
    // Filters without a name cannot be listed, and those already in the chain are left out so that
    // they are not offered twice.
    for (auto filter : components<dsp_filter>())
        if (filter->get_name() && !manager_.contains(filter->get_name()))
            add_choice(IDC_DSP_AVAILABLE, filter->get_name());
    set_choices(IDC_DSP_IN_USE, manager_.names());
}

void dsp_manager_page::on_command(int id, int) {
    switch (id) {
    case IDC_DSP_ADD:
        return add_selected();
    case IDC_DSP_REMOVE:
        return remove_selected();
    case IDC_DSP_UP:
        return move_selected(-1);
    case IDC_DSP_DOWN:
        return move_selected(+1);
    case IDC_DSP_CONFIGURE:
        return configure_selected();
    }
}

void dsp_manager_page::on_reset() {
    // An empty chain ends the reset here, so nothing is stored.
    if (choice_count(IDC_DSP_IN_USE) == 0)
        return;
    // Entry 0 is always the right one to take, as each transfer shortens the list; that also ends
    // the loop.
    while (choice_count(IDC_DSP_IN_USE) > 0)
        manager_.remove(transfer(IDC_DSP_IN_USE, 0, IDC_DSP_AVAILABLE).c_str());
    select(IDC_DSP_AVAILABLE, 0);
    on_apply();
}

void dsp_manager_page::add_selected() {
    // A negative index means that nothing is selected, and the button then does nothing.
    if (int index = selection(IDC_DSP_AVAILABLE); index >= 0)
        manager_.add(transfer(IDC_DSP_AVAILABLE, index, IDC_DSP_IN_USE).c_str());
}

void dsp_manager_page::remove_selected() {
    if (int index = selection(IDC_DSP_IN_USE); index >= 0)
        manager_.remove(transfer(IDC_DSP_IN_USE, index, IDC_DSP_AVAILABLE).c_str());
}

void dsp_manager_page::move_selected(int places) {
    const int from = selection(IDC_DSP_IN_USE), to = from + places;
    // A missing selection needs its own test: with `from` at -1, a move down gives 0, which would
    // pass the range test.
    if (from < 0 || to < 0 || to >= choice_count(IDC_DSP_IN_USE))
        return;
    const std::wstring name = choice_text(IDC_DSP_IN_USE, from);
    remove_choice(IDC_DSP_IN_USE, from);
    // `to` counts in the list without the entry: moving A down in A, B, C removes it and inserts
    // it at 1, which gives B, A, C. Selecting it again lets repeated presses carry the same entry
    // on.
    select(IDC_DSP_IN_USE, insert_choice(IDC_DSP_IN_USE, to, name));
    if (to < from)
        manager_.move_up(name.c_str());
    else
        manager_.move_down(name.c_str());
}

void dsp_manager_page::configure_selected() {
    const auto tell = [&](const std::wstring& text) {
        MessageBoxW(owner_window(), text.c_str(), product_name, MB_OK | MB_ICONINFORMATION);
    };
    if (selection(IDC_DSP_IN_USE) < 0)
        return tell(L"세부 설정을 볼 효과를 사용 중인 목록에서 먼저 선택하십시오");
    const std::wstring name = selected_text(IDC_DSP_IN_USE);
    const auto filter = find_dsp_filter(name.c_str());
    // The page is fetched only for its two names, by which the container is opened. A filter that
    // is not found and one without a page end in the same message.
    if (const component_ptr<config_page> page{filter ? filter->get_config_page() : nullptr})
        config_container(page->get_parent_name(), page->get_name()).modal(owner_window());
    else
        tell(name + L"에는 세부 설정이 없습니다");
}

std::wstring dsp_manager_page::transfer(int from_list, int index, int to_list) {
    // The name is copied before its entry goes, since the callers still need it for the manager.
    std::wstring name = choice_text(from_list, index);
    remove_choice(from_list, index);
    select(to_list, add_choice(to_list, name));
    return name;
}
