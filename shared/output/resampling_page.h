// The page of an output that resamples. It runs the list of resamplers and the list of the chosen one's modes.
#pragma once

#include "common/ui/options_page.h"
#include "shared/output/output_resampler.h"

class resampling_page : public options_page {
protected:
    resampling_page(unsigned template_id, const wchar_t* name, int resampler_list, int mode_list);

    void show_resamplers(const resampler_choice& chosen);
    void reset_resampler();
    // A choice takes effect at once, before the page is applied.
    virtual void on_resampler_chosen(const resampler_choice& chosen) = 0;

    void on_command(int id, int code) override;
    // Fills a list with numbers.
    void set_numbers(int id, std::span<const int> numbers);

private:
    void take_resampler();
    void take_mode();

    int resampler_list_;
    int mode_list_;
};

// A resampling page over the shared settings of its output (a shared_settings whose values have a `resampling`
// field). A choice in the lists is stored for this run at once; a reset shows the defaults and applies them.
template <auto& settings>
class settings_resampling_page : public resampling_page {
protected:
    using values = decltype(settings.get());
    using resampling_page::resampling_page;

    // Shows every value but the resampler.
    virtual void show_values(const values& shown) = 0;
    void show_stored_values() {
        const values stored = settings.get();
        show_values(stored);
        show_resamplers(stored.resampling);
    }

private:
    void on_resampler_chosen(const resampler_choice& chosen) final { settings.set(&values::resampling, chosen); }
    void on_reset() final {
        show_values({});
        reset_resampler();
        on_apply();
    }
};
