// The listener monitor: while a broadcast runs it keeps the status's listener count, asking the internal server by
// window message once a second or reading a SHOUTcast server's status page every five seconds; for an outside Icecast
// server it does nothing. It runs on a detached thread that the broadcast's stop only signals, so that a server that
// keeps it waiting never holds up the stop; it ends by itself soon after.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// What a broadcast shares with its helper threads, which may outlive it.
struct broadcast_link {
    std::atomic<bool> stopping = false;
    std::mutex lock;
    std::condition_variable wake;
    // Under the lock: the newest title not yet sent.
    std::string next_title;
    bool has_title = false;

    // Sets the flag and wakes every thread that waits on the link.
    void stop();
};

struct monitor_target {
    int server_type = 0; // 0 internal, 1 outside Icecast, 2 SHOUTcast
    std::string address;
    int port = 0;
    int protocol = 0;
};

// The thread body. It writes the count only while the link is not stopping, so that a monitor that lingers never
// overwrites the count of the next broadcast.
void run_listener_monitor(std::shared_ptr<broadcast_link> link, monitor_target target);
