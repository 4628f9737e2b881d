// Takes sound from the sound card and hands it in blocks to every capture_listener. Any thread may call it; the
// device work is done on the source's own capture thread.
#pragma once

class capture_source {
public:
    // Closes first.
    virtual ~capture_source() = default;
    // False when the device cannot be opened.
    virtual bool open() = 0;
    // Starts capturing, or resumes delivery after `pause`.
    virtual void start() = 0;
    // Keeps the device running but delivers nothing.
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
};
