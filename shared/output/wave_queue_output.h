// An output that plays through a wave_queue, which is null while the output is closed. A pause and the end of
// playback are the queue's own. The queue is used under the output's lock.
#pragma once

#include "shared/output/device_output.h"
#include "shared/output/wave_queue.h"

#include <memory>

class wave_queue_output : public device_output {
public:
    void pause(bool paused) override {
        auto_sync guard(output_lock);
        if (queue_)
            queue_->pause(paused);
    }
    bool is_drained() override {
        auto_sync guard(output_lock);
        return !queue_ || queue_->is_drained();
    }

protected:
    using device_output::device_output;

    std::unique_ptr<wave_queue> queue_;
};
