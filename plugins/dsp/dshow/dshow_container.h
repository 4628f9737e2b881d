// The effect that runs audio through installed DirectShow filters, as 16-bit PCM. Whenever the graph cannot do that,
// the block passes unchanged.
#pragma once

#include "common/audio/sample_type.h"
#include "contracts/dsp_filter.h"
#include "contracts/play_callback.h"
#include "plugins/dsp/dshow/shared_chain.h"

class dshow_container : public created_component<dsp_filter> {
public:
    ~dshow_container() override { chain_->give_back(this); }

    const wchar_t* get_name() override { return L"DirectShow Container"; }
    config_page* get_config_page() override;
    // The filters may change the length, the channel count and the rate. Null while they have given nothing.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override;
    // Every track begins with a reset, also one that follows without a gap: the filters keep what they hold.
    void reset() override {}

private:
    dshow_graph_host& current_host();
    void widen(sample_index index);

    std::shared_ptr<shared_chain> chain_ = shared_chain::acquire();
    // While another object runs the shared graph.
    std::unique_ptr<dshow_graph_host> own_host_;
    unsigned own_revision_ = 0;
    std::vector<int16_t> narrowed_, filtered_;
    std::vector<float> scaled_;
    std::vector<std::byte> output_;
};

// Empties the graph of the main player, and of no other user, at a session's start and at every seek.
class dshow_container_callback : public static_component<play_callback> {
public:
    play_manager* get_player() override;
    void on_track_start(const playback_thread*, const list_info&, bool track_changed) override;
    void on_seek(const playback_thread*, double) override;
};
