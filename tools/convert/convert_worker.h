// Decodes one job of a conversion on a thread of its own: ReplayGain as a plain gain, silence removal in album runs,
// the conversion effects, and the PCM into the run's converter. The run starts it, reads its position and formats
// while it works, lets it write once the converter is open, and deletes it when the track is done.
#pragma once

#include "common/core/handles.h"
#include "common/core/thread.h"
#include "contracts/audio_format.h"
#include "contracts/list_info.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class convert_silence_remover;
class external_converter;

class convert_worker final : public thread {
public:
    enum class outcome { working, done, not_opened, not_written, stopped };

    convert_worker();
    ~convert_worker() override;

    // 0 none, 1 the track's gain, 2 the album's; the pre-amplification in whole dB.
    void set_replaygain(int mode, int preamp_db);
    // Not owned; null for none.
    void set_processor(convert_silence_remover* processor);

    // Returns once the first block is decoded, so that the output format is known: false when the source cannot be
    // opened. The worker then waits for `release`.
    bool start(external_converter* sink, const list_info& job, int priority);
    // Lets the worker write into its converter; false makes it stop without writing.
    void release(bool write);
    void stop();
    // True until the thread has ended, which the run may wait for with `wait`.
    bool running() const { return running_; }

    format_info source_format();
    audio_format output_format();
    double position() const { return position_; }
    std::uint64_t samples_written() const { return samples_written_; }
    outcome result() const { return result_; }

    // In place, by the samples' format, clamped to their range.
    static void apply_gain(const audio_format& format, char* data, int bytes, double factor);

private:
    int run() override;
    void convert(class input& decoder);
    bool pass_on(const audio_format& format, const char* data, int bytes);

    std::mutex lock_;
    list_info job_;
    format_info source_;
    audio_format output_;
    std::atomic<double> position_ = 0;
    std::atomic<bool> running_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<std::uint64_t> samples_written_ = 0;
    std::atomic<outcome> result_ = outcome::working;
    external_converter* sink_ = nullptr;
    convert_silence_remover* processor_ = nullptr;
    int replaygain_mode_ = 0;
    int preamp_db_ = 0;
    bool first_block_ = true;
    unique_handle ready_;
    unique_handle go_;
    std::atomic<bool> may_write_ = false;
    std::vector<char> block_;
};
