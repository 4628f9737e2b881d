/*
 * Runs the audio through a filter bank that follows the shared band values. Each block first
 * checks the revision, so a change made on the page takes effect with the next block.
 */
#include "plugins/dsp/equalizer2/equalizer2_filter.h"

#include "plugins/dsp/equalizer2/band_tables.h"
#include "plugins/dsp/equalizer2/equalizer2_page.h"

namespace {

filter_bank make_bank(int band_count) {
    std::vector<band_coefficients> coefficients;
    for (const labelled_band& band : bands_of(band_count))
        coefficients.push_back(band.coefficients);
    return filter_bank(coefficients);
}

} // namespace

config_page* equalizer2_filter::get_config_page() {
    return &equalizer2_page::instance();
}

void* equalizer2_filter::process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) {
    *out_bytes = bytes;
    *out = *in;
    try {
        follow_band_state();
        // The bank exists by now: `revision_` and `band_count_` start at 0, so the first
        // successful check has built it.
        bank_->process(data, bytes, *in);
    } catch (const std::bad_alloc&) {
        // The block passes as it is, and the next one tries again.
    }
    return data;
}

void equalizer2_filter::reset() {
    if (bank_)
        bank_->clear_history();
}

void equalizer2_filter::follow_band_state() {
    // Read before the values. If they change in between, the newer set is merely taken again at
    // the next block; the other order could miss a change.
    const unsigned revision = band_values_revision();
    if (revision == revision_)
        return;
    const band_values values = current_band_values();
    if (band_count_of(values) != band_count_) {
        bank_ = make_bank(band_count_of(values));
        band_count_ = band_count_of(values);
    }
    bank_->set_values(values);
    // Set last, so that running out of memory above leaves the old revision and the next block
    // retries.
    revision_ = revision;
}
