// One broadcast: the source client logged in to the server, an optional copy of the stream in a file, and the pacing
// of the encoded bytes to real time. Created by the session engine when a broadcast starts and deleted when it stops,
// after the engine's threads have ended. `send` runs on the engine's sending thread, `send_title` on the thread that
// reports a title; the client's fields no longer change once `start` has returned.
#pragma once

#include "session/listener_monitor.h"
#include "session/source_client/source_client.h"

#include <cstdio>
#include <memory>
#include <string>

struct session_settings;

class cast_session {
public:
    virtual ~cast_session();
    // True when the broadcast is connected; otherwise one text has gone to the message list.
    virtual bool start();
    // Returns at once: the title sender and the listener monitor are told to end, and are not waited for.
    virtual void stop();
    // Queues the title for a thread of its own, so that a slow server never holds up the caller; only the newest title
    // waiting is sent.
    virtual void send_title(const wchar_t* title);
    // The length, or 0 when nothing is connected or the send failed.
    virtual int send(const void* bytes, int length);

    // From any thread, while `send` may run: the broadcast is ending, so a send that waits for a server that no longer
    // reads gives up at once, and nothing more waits for the pace of real time.
    void end_sending();

private:
    bool fail(const std::wstring& message);
    void start_helpers(const session_settings& s);

    std::unique_ptr<source_client> client_;
    std::FILE* copy_ = nullptr;
    std::shared_ptr<broadcast_link> link_;
};

// The stream format for a cast writer's extension; -1 leaves the client's format as it is.
int cast_format_of(const std::wstring& extension, const std::wstring& encoder);
