// The session as the windows, the pages and the player taps of this library steer it: the sound card, the session's
// lifetime, the capture and the levels. UI thread, except that the windows' fade threads also set the voice and the
// levels, and the taps ask the kind and send titles from the playback threads.
#pragma once

enum class session_kind { record = 0, cast = 1 };

class session_control {
public:
    virtual bool is_opened() = 0;
    virtual bool is_started() = 0;
    virtual void prepare() = 0;
    virtual bool open() = 0;
    // Whether every sink started: a failure leaves its text in the session status.
    virtual bool start() = 0;
    // From any thread: a `start` that is still logging in gives up at once, and fails.
    virtual void abandon_start() = 0;
    virtual void stop() = 0;
    virtual void pause(bool paused) = 0;
    virtual void close() = 0;
    virtual void send_title(const wchar_t* text) = 0;
    virtual session_kind get_kind() = 0;
    // The window that opens a session chooses its kind first.
    virtual void set_kind(session_kind kind) = 0;
    virtual void set_capture_type(int type) = 0;
    virtual int get_capture_type() = 0;
    virtual void set_capture_method(int method) = 0;
    virtual int get_capture_method() = 0;
    virtual void set_voice(bool on) = 0;
    virtual bool is_voice_on() = 0;
    virtual void choose_record_line(int index) = 0;
    virtual void set_record_line_volume(int level) = 0;
    virtual void set_music_volume(int level) = 0;
    virtual void set_mini_music_volume(int level) = 0;
    virtual void set_voice_volume(int level) = 0;
    virtual void set_monitor_mode(int mode) = 0;
    virtual void set_master_volume(int level) = 0;
    virtual int get_master_volume() = 0;
    virtual int get_main_volume() = 0;
    virtual int get_mini_volume() = 0;

protected:
    ~session_control() = default;
};

// Set when the library's one session manager is constructed.
session_control& sessions();
