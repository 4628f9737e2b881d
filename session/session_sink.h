// What a session does with the sound: the session manager finds every component of this kind when a window opens and
// drives them all alike. UI thread only.
#pragma once

#include "contracts/component.h"

class session_sink : public component {
public:
    static constexpr GUID kind = make_guid("{8CBFF140-D830-4E43-99BC-A8D002B91140}");

    // Starts capturing, whether or not anything is being recorded yet.
    virtual void open_source() = 0;
    virtual void start() = 0;
    virtual void pause(bool paused) = 0;
    virtual void stop() = 0;
    virtual void send_title(const wchar_t* text) = 0;
    virtual void close() = 0;
};
