// Hears the captured sound. Capture sources collect every component of this kind when they open and call them on their
// capture thread, which they must not hold up for long.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class capture_listener : public component {
public:
    static constexpr GUID kind = make_guid("{44E74D10-3337-4D81-BE64-E4FE11299BB5}");

    virtual void reserved() {}
    virtual void on_capture_start() {}
    virtual void on_capture_audio(const audio_format* format, const void* data, int bytes) = 0;
    virtual void on_capture_pause() {}
    virtual void on_capture_stop() {}
    virtual void on_capture_close() {}
};
