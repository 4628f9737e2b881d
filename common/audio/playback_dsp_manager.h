#pragma once

#include "common/audio/dsp_chain.h"
#include "common/core/critsec.h"
#include "common/core/per_thread.h"
#include "contracts/app_lifecycle.h"
#include "contracts/dsp_manager.h"

// The DSP manager: the chain of playback behind a lock, so that the UI thread can change it while up to two playback
// threads run through it. Its filters that are heard at once run as each block is written, after the other effects
// (`process_heard`), not in `process`.
class playback_dsp_manager : public static_component<dsp_manager> {
public:
    static playback_dsp_manager& instance();

    void add(const wchar_t* name) override;
    void remove(const wchar_t* name) override;
    bool contains(const wchar_t* name) override;
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out,
                  bool plain) override;
    void reset() override;
    void start_track(double duration_s) override;
    void seek(double position_s) override;
    void end_of_stream() override;
    int64_t get_latency() override;
    void process_heard(void* data, int bytes, const audio_format* format) override;
    unsigned heard_revision() override;

    void move_up(const wchar_t* name);
    void move_down(const wchar_t* name);
    std::vector<std::wstring> names();
    void load();
    void save();
    void clear();

private:
    critsec lock_;
    dsp_chain chain_;
    per_thread<std::vector<std::byte>> results_;
};

// The chain is not stored at exit: only its options page does that.
class dsp_manager_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override { playback_dsp_manager::instance().load(); }
    void on_quit() override { playback_dsp_manager::instance().clear(); }
};
