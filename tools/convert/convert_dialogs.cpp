/*
 * Holds the converter's dialogs and the run of a conversion under a progress window. The chain and
 * silence dialogs edit settings shared by the whole program, reached through conversion_chain()
 * and current_silence_settings(), and not copies handed back to the caller. run_with_progress ties
 * a conversion to its window, announces a completed run and then shows the owner a tally of what
 * was done and what failed.
 */
#include "tools/convert/convert_dialogs.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/framed_dialog.h"
#include "contracts/config_page.h"
#include "contracts/dsp_filter.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/event_manager.h"
#include "shared/tool_windows/work_progress_window.h"
#include "tools/convert/convert_dsp_chain.h"
#include "tools/convert/resource.h"

namespace {

// The two lists split the filters by name: those in the chain and those still available. Each edit
// changes the list and conversion_chain() together, so both must keep the same order. Edits take
// effect at once, and closing the dialog saves them; there is no way to leave without keeping
// them.
class dsp_chain_dialog final : public framed_dialog {
public:
    dsp_chain_dialog() : framed_dialog(IDD_DSP_CHAIN) {}

private:
    void on_create() override {
        std::vector<std::wstring> available;
        for (auto filter : components<dsp_filter>())
            if (const std::wstring name = or_empty(filter->get_name()); !conversion_chain().contains(name))
                available.push_back(name);
        set_choices(IDC_AVAILABLE, available);
        set_choices(IDC_CHAIN, conversion_chain().names());
    }

    void on_command(int id, int) override {
        const int chosen = selection(IDC_CHAIN);
        switch (id) {
        case IDC_CHAIN_ADD:
            if (const int available = selection(IDC_AVAILABLE); available >= 0) {
                // The name is read before the row goes, because afterwards the index would mean
                // another row or none.
                const std::wstring name = choice_text(IDC_AVAILABLE, available);
                add_choice(IDC_CHAIN, name);
                remove_choice(IDC_AVAILABLE, available);
                conversion_chain().add(name);
            }
            return;
        case IDC_CHAIN_REMOVE:
            if (chosen >= 0) {
                const std::wstring name = choice_text(IDC_CHAIN, chosen);
                add_choice(IDC_AVAILABLE, name);
                remove_choice(IDC_CHAIN, chosen);
                conversion_chain().remove(name);
            }
            return;
        case IDC_CHAIN_UP:
        case IDC_CHAIN_DOWN: {
            // With three rows, moving row 0 up gives -1 and moving row 2 down gives 3, and both
            // are refused. The test on chosen is needed as well: with nothing selected, -1 moved
            // down would give a valid target of 0.
            const int target = chosen + (id == IDC_CHAIN_UP ? -1 : 1);
            if (chosen < 0 || target < 0 || target >= choice_count(IDC_CHAIN))
                return;
            const std::wstring name = choice_text(IDC_CHAIN, chosen);
            remove_choice(IDC_CHAIN, chosen);
            insert_choice(IDC_CHAIN, target, name);
            // Selecting the row at its new place lets a repeated press carry the same filter
            // further.
            select(IDC_CHAIN, target);
            id == IDC_CHAIN_UP ? conversion_chain().move_up(name) : conversion_chain().move_down(name);
            return;
        }
        case IDC_CHAIN_SETTINGS:
            if (chosen >= 0)
                show_filter_page(choice_text(IDC_CHAIN, chosen));
            else
                tell(L"세부 설정을 볼 효과를 목록에서 먼저 선택하십시오");
            return;
        default:
            return;
        }
    }

    void show_filter_page(const std::wstring& name) {
        auto filter = find_component<dsp_filter>(
            [&](dsp_filter& candidate) { return equal_ignoring_case(or_empty(candidate.get_name()), name); });
        if (!filter)
            return;
        // The page is held until the settings window closes. A filter that offers none gets a
        // message instead.
        if (component_ptr<config_page> page{filter->get_config_page()}) {
            config_container container(page->get_parent_name(), page->get_name());
            container.modal(GetParent(hwnd));
        } else {
            tell((name + L"에는 세부 설정이 없습니다").c_str());
        }
    }

    void tell(const wchar_t* text) const { MessageBoxW(hwnd, text, product_name, MB_OK | MB_ICONINFORMATION); }

    void on_cancel() override {
        conversion_chain().save();
        close(1);
    }
};

// The sliders and buttons change nothing until OK copies them into the shared settings. Reset is
// different: it stores the defaults at once, so a later cancel closes the dialog with the defaults
// in force.
class silence_dialog final : public framed_dialog {
public:
    silence_dialog() : framed_dialog(IDD_SILENCE) { frame_caption = L"묵음 제거 설정"; }
    // Tells the caller that the shared settings were written, by OK or by reset, whichever way the
    // dialog was then closed. It is set even if the values came out the same.
    bool changed = false;

private:
    void on_create() override {
        const silence_settings& current = current_silence_settings();
        attach_slider(IDC_WINDOW_LENGTH, 60, 120, L"%d 밀리초");
        attach_slider(IDC_CUT_LEVEL, -100, -20, L"%d dB");
        attach_slider(IDC_REGION_LENGTH, 500, 20000, L"%d 밀리초");
        show_values(current);
    }

    void show_values(const silence_settings& values) {
        set_checked(IDC_PEAK_LEVEL, values.peak_level);
        // The two buttons show one flag and its opposite, so OK reads back just the first.
        set_checked(IDC_FILTERED_LEVEL, !values.peak_level);
        set_slider_pos(IDC_WINDOW_LENGTH, values.window_ms);
        set_slider_pos(IDC_CUT_LEVEL, values.cut_db);
        set_slider_pos(IDC_REGION_LENGTH, values.region_ms);
    }

    void on_command(int id, int) override {
        if (id == IDC_SILENCE_OK || id == IDOK) {
            silence_settings& current = current_silence_settings();
            current.peak_level = checked(IDC_PEAK_LEVEL);
            current.window_ms = slider_pos(IDC_WINDOW_LENGTH);
            current.cut_db = slider_pos(IDC_CUT_LEVEL);
            current.region_ms = slider_pos(IDC_REGION_LENGTH);
            changed = true;
            close(1);
        } else if (id == IDC_SILENCE_CANCEL) {
            close(2);
        } else if (id == IDC_SILENCE_RESET) {
            current_silence_settings() = silence_settings{};
            changed = true;
            show_values(current_silence_settings());
        }
    }

    void on_cancel() override { close(2); }
};

// Hands what the run's thread reports to the progress window.
class progress_reporter final : public convert_progress {
public:
    void on_job(std::size_t, const std::wstring& name) override { window->show_name(name); }
    void on_percent(int track, int total) override { window->show_percent(track, total); }
    // Must be set before the run starts, as the calls above use it without a test.
    work_progress_window* window = nullptr;
};

constexpr GUID complete_event_id = make_guid("{A92C1B48-AF53-4F2F-8DA8-0FBB1DCE09A2}");

// Fires the first event that carries the identifier and stops there. Without an event manager or a
// matching event it does nothing.
void announce_completion() {
    auto manager = first_component<event_manager>();
    if (!manager)
        return;
    for (auto event : components<event_def>())
        if (*event->get_id() == complete_event_id)
            return manager->fire(event_type(2), event.get(), event_manager::no_param);
}

} // namespace

void show_dsp_chain_dialog(HWND owner) {
    dsp_chain_dialog dialog;
    dialog.run(owner);
}

bool show_silence_dialog(HWND owner) {
    silence_dialog dialog;
    dialog.run(owner);
    return dialog.changed;
}

void run_with_progress(HWND owner, convert_settings settings) {
    // Names are taken before the settings are moved into the conversion, which takes the jobs with
    // them. They keep the order of the jobs, so an index from failed_jobs() finds its name here.
    std::vector<std::wstring> names;
    for (const list_info& job : settings.jobs)
        names.push_back(core::title_format(L"$fname(%file%).$fext(%file%)", &job));
    progress_reporter reporter;
    // The conversion needs the reporter, and the window needs the conversion, so the reporter gets
    // its window last. The window's callbacks refer to the conversion, which is declared first and
    // so outlives it.
    convert_run conversion(std::move(settings), reporter);
    work_progress_window progress(
        {IDD_PROGRESS, IDC_TRACK_PROGRESS, IDC_TOTAL_PROGRESS, IDC_PROGRESS_CANCEL},
        [&] { return conversion.execute(); }, [&] { conversion.cancel(); });
    reporter.window = &progress;
    progress.run(owner);
    if (progress.completed())
        announce_completion();
    job_tally tally{.total = names.size(), .cancelled = !progress.completed()};
    for (std::size_t index : conversion.failed_jobs())
        tally.failures.push_back(failed_item(names[index], conversion.failure_reason(index)));
    // Jobs begun less those failed: 5 begun with 2 failures gives 3. The smaller of the two is
    // subtracted because the counts are unsigned, and 1 begun with 2 failures must give 0 and not
    // wrap round.
    tally.done = conversion.jobs_begun() - std::min(conversion.jobs_begun(), tally.failures.size());
    if (!IsWindow(owner)) // closed with its window, at the user's word
        return;
    show_job_ending(owner, {.unit = L"트랙", .verb = L"변환", .failed_unit = L"파일"}, tally);
}
