/*
 * Lets the user build the chain of voice effects from two lists: the effects on offer, and the
 * chosen rows with a tick box each. A click on a box or the space key posts msg_apply_checks,
 * while removing and moving call apply_checks directly. That method compares the ticked rows with
 * applied_ and is the one place here that rebuilds the chain. applied_ therefore has to follow
 * what runs: on_create fills it from the running effects, and on_destroy stores it beside the
 * rows.
 */
#include "session/windows/voice_effect_window.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/only_window.h"
#include "common/ui/window.h"
#include "contracts/config_page.h"
#include "contracts/sound_effect.h"
#include "session/messages.h"
#include "session/resource.h"
#include "session/voice_effect_chain.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum control : int {
    available_list = IDC_EFFECT_AVAILABLE,
    add_button = IDC_EFFECT_ADD,
    remove_button = IDC_EFFECT_REMOVE,
    up_button = IDC_EFFECT_UP,
    down_button = IDC_EFFECT_DOWN,
    settings_button = IDC_EFFECT_SETTINGS,
    listed_rows = IDC_EFFECT_LISTED,
};

// A click this far into a row lands on its tick box.
constexpr int check_box_width = 16;

// Never offered: they change the pace of the voice, which a live session cannot follow.
bool is_offered(const std::wstring& name) {
    // Filters the offer alone: on_create shows a stored name as a row without asking here.
    return !equal_ignoring_case(name, L"speed") && !equal_ignoring_case(name, L"tempo");
}

// Matches by name without regard to case, as the other comparisons of names here do. An effect
// without a name counts as an empty string.
component_ptr<sound_effect> find_effect(const std::wstring& name) {
    return find_component<sound_effect>(
        [&](sound_effect& each) { return equal_ignoring_case(or_empty(each.get_name()), name); });
}

// The settings of one effect at a time; cleared by the container when it closes.
dialog* settings_window = nullptr;

class effect_window final : public only_window<effect_window, framed_dialog> {
public:
    // The kind is read once, so that on_destroy stores under the same kind that on_create read
    // from, even if a chain of the other kind is loaded in between.
    effect_window() : only_window(IDD_EFFECT), kind_(voice_effects().kind()) {}

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        // Arrives from the message queue, when the list view has finished with the click or key
        // that on_notify saw; only then do the tick boxes show their new state.
        if (message == msg_apply_checks) {
            apply_checks();
            return TRUE;
        }
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }

private:
    list_ctrl& rows() const { return list(listed_rows); }

    void on_create() override {
        list_ctrl& listed = attach_list(listed_rows);
        ListView_SetExtendedListViewStyleEx(listed.hwnd, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        listed.insert_column(0, L"name", LVCFMT_LEFT, client_rect_of(listed.hwnd).right);
        const std::vector<std::wstring> names = stored_effects(kind_).listed;
        for (const std::wstring& name : names)
            listed.insert_item(listed.get_item_count(), name.c_str());

        // An effect that is listed already is not offered a second time.
        std::vector<std::wstring> available;
        for (auto effect : components<sound_effect>()) {
            const std::wstring name = or_empty(effect->get_name());
            const auto is_listed = [&](const std::wstring& each) { return equal_ignoring_case(each, name); };
            if (!name.empty() && is_offered(name) && std::ranges::none_of(names, is_listed))
                available.push_back(name);
        }
        set_choices(available_list, available);
        // With none installed, the empty lists would leave the user looking for the way to fill them.
        if (available.empty() && names.empty()) {
            // This row is a message and not an effect. With the list and the add button disabled
            // it can't be added, and as there are no listed rows either, remove_selected has
            // nothing to put beside it.
            add_choice(available_list, L"설치된 이펙트가 없습니다");
            enable(available_list, false);
            enable(add_button, false);
        }

        // Held to the end of the method, because `running` has bare pointers into the chain and
        // the loop reads a name through them for each row.
        auto_sync hold(voice_effects().lock);
        const std::vector<sound_effect*> running = voice_effects().effects();
        for (int row = 0; row < listed.get_item_count(); ++row) {
            const std::wstring name = listed.get_item_text(row, 0);
            const auto is_running = [&](sound_effect* each) {
                return equal_ignoring_case(or_empty(each->get_name()), name);
            };
            // Ticks show what runs now rather than the stored chain. Setting them from code raises
            // no click or key notification, so nothing is rebuilt; applied_ gets the same names,
            // in the order of the rows.
            if (std::ranges::any_of(running, is_running)) {
                ListView_SetCheckState(listed.hwnd, row, TRUE);
                applied_.push_back(name);
            }
        }
    }

    void on_command(int id, int) override {
        switch (id) {
        case add_button:
            add_selected();
            break;
        case remove_button:
            remove_selected();
            break;
        case up_button:
        case down_button:
            move_selected(id == up_button ? -1 : 1);
            break;
        case settings_button:
            open_settings();
            break;
        default:
            break;
        }
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != listed_rows)
            return 0;
        switch (notification.code) {
        // The second of two quick clicks comes as a double click and turns the box again, so it
        // needs the same treatment as the first.
        case NM_CLICK:
        case NM_DBLCLK: {
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(notification);
            RECT row{};
            // A click beside the rows has item -1 and is passed over. The distance counts from the
            // row's left edge, which moves when the list scrolls sideways: with the edge at 0, a
            // click at 10 posts and one at 40 does not.
            if (click.iItem >= 0 && ListView_GetItemRect(rows().hwnd, click.iItem, &row, LVIR_BOUNDS) &&
                click.ptAction.x - row.left < check_box_width)
                PostMessageW(hwnd, msg_apply_checks, 0, 0);
            break;
        }
        case NM_KEYDOWN:
            if (reinterpret_cast<const NMKEY&>(notification).nVKey == VK_SPACE && selected_row() >= 0)
                PostMessageW(hwnd, msg_apply_checks, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    }

    void on_destroy() override {
        voice_effect_lists lists{.chain = applied_};
        for (int row = 0; row < rows().get_item_count(); ++row)
            lists.listed.push_back(rows().get_item_text(row, 0));
        store_effects(kind_, lists);
    }

    int selected_row() const { return rows().get_next_item(-1, LVNI_SELECTED); }
    bool is_checked(int row) const { return ListView_GetCheckState(rows().hwnd, row) != FALSE; }

    // The new row comes without a tick, so the chain stays as it is until the user ticks it. The
    // name leaves the offered list, which keeps it from being listed twice.
    void add_selected() {
        const int chosen = selection(available_list);
        if (chosen < 0)
            return;
        const std::wstring name = choice_text(available_list, chosen);
        remove_choice(available_list, chosen);
        const int row = rows().insert_item(rows().get_item_count(), name.c_str());
        rows().select_only(row);
        SetFocus(rows().hwnd);
    }

    void remove_selected() {
        const int row = selected_row();
        if (row < 0)
            return;
        // The text must be read before the row is deleted. The effect goes back on offer and is
        // selected there, ready to be added again.
        select(available_list, add_choice(available_list, rows().get_item_text(row, 0)));
        rows().delete_item(row);
        SetFocus(item(available_list));
        // Rebuilds only if the deleted row was ticked; otherwise the ticked names still equal
        // applied_.
        apply_checks();
    }

    void move_selected(int step) {
        const int row = selected_row();
        const int other = row + step;
        // The test of `row` is needed on its own: with nothing selected it is -1, and a step of 1
        // gives 0 for `other`, which would pass the range test.
        if (row < 0 || other < 0 || other >= rows().get_item_count())
            return;
        // Swaps the contents of two rows instead of moving one. Texts and ticks of both are read
        // before the first is overwritten, and the selection goes along to `other`, so that
        // repeated presses carry the same effect on.
        const std::wstring text = rows().get_item_text(row, 0), other_text = rows().get_item_text(other, 0);
        const bool checked = is_checked(row), other_checked = is_checked(other);
        rows().set_item_text(row, 0, other_text.c_str());
        rows().set_item_text(other, 0, text.c_str());
        ListView_SetCheckState(rows().hwnd, row, other_checked);
        ListView_SetCheckState(rows().hwnd, other, checked);
        rows().select_only(other);
        // The list view repaints only the texts of the two rows, not their tick boxes.
        InvalidateRect(rows().hwnd, nullptr, FALSE);
        apply_checks();
    }

    void open_settings() {
        const int row = selected_row();
        if (row < 0)
            return;
        const auto effect = find_effect(rows().get_item_text(row, 0));
        if (!effect)
            return;
        const component_ptr<config_page> page{effect->get_config_page()};
        // An effect may have no page. While another effect's settings are open, the button does
        // nothing.
        if (!page || settings_window)
            return;
        auto* container = new config_container(page->get_parent_name(), page->get_name());
        settings_window = container;
        container->create(hwnd, true, &settings_window);
    }

    // The ticked rows, in order, become the chain when they differ from what was applied last.
    void apply_checks() {
        std::vector<std::wstring> ticked;
        for (int row = 0; row < rows().get_item_count(); ++row)
            if (is_checked(row))
                ticked.push_back(rows().get_item_text(row, 0));
        // Order counts as well as content. With A and C ticked around an unticked B, the list is
        // A, C; moving B to the top leaves it so and the chain runs on, while moving C above A
        // gives C, A and a rebuild.
        if (ticked == applied_)
            return;
        applied_ = std::move(ticked);
        voice_effects().rebuild(applied_);
    }

    effect_kind kind_;
    std::vector<std::wstring> applied_;
};

} // namespace

// The owner matters only when the window is made now; an open one keeps the owner it has. Null
// when none could be made.
HWND open_voice_effect_window(HWND owner) {
    if (effect_window* window = effect_window::open_one())
        return window->hwnd;
    effect_window* window = effect_window::open_only([] { return new effect_window; }, owner);
    return window ? window->hwnd : nullptr;
}

HWND voice_effect_window() {
    effect_window* window = effect_window::open_one();
    return window ? window->hwnd : nullptr;
}
