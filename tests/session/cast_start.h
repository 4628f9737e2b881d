// Starts a broadcast the way the cast window does, for the tests of broadcasting.
#pragma once

#include "common/core/text.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/icecast.h"

// Points the broadcast at the Icecast server, on its mount "live.mp3".
inline void cast_to(const kit::icecast& server) {
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 1;
        s.cast_address = L"127.0.0.1";
        s.cast_port = server.port();
        s.cast_password = from_utf8(kit::icecast::password);
        s.cast_mount = L"live.mp3";
    });
}

// Opens a broadcast session in the mixing method with the voice off and starts it, after emptying its message list.
// False when it did not start; the message list then says why.
inline bool start_cast_session() {
    sessions().set_kind(session_kind::cast);
    sessions().prepare();
    sessions().set_capture_type(settings.get().capture_type);
    sessions().open();
    take_messages();
    sessions().set_voice(false);
    sessions().set_capture_method(0);
    return sessions().start();
}
