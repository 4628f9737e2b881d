// The hidden window through which later starts of the program, and the system at log-off, reach the running player.
#pragma once

#include "common/core/handles.h"
#include "host/open_request.h"

#include <deque>
#include <functional>
#include <optional>

class host_window {
public:
    // `end_session` must save everything before it returns: the system may end the process at any time afterwards.
    // Requests are taken only while `takes_requests` says so: one handed to a player that is starting or ending would
    // be lost, and the later start waits instead until it can start a player of its own.
    host_window(std::function<void()> end_session, std::function<bool()> takes_requests);

    // Hands the request to the player that runs from the same program folder. False when none takes it.
    static bool forward(const open_request& request);

    // The oldest request that another start has handed over.
    std::optional<open_request> take_request();

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool receive(const COPYDATASTRUCT& data);

    std::function<void()> end_session_;
    std::function<bool()> takes_requests_;
    std::deque<open_request> requests_;
    unique_window window_;
};
