#include "session/listener_monitor.h"

#include "session/server_control.h"
#include "session/session_engine.h"
#include "session/source_client/source_client.h"
#include "shared/network/winsock.h"

#include <winsock2.h>

#include <chrono>

namespace {

constexpr char status_request[] =
    "GET /7.html HTTP/1.0\r\nUser-Agent: SHOUTcast Song Status (Mozilla Compatible)\r\n\r\n";

void keep_count(broadcast_link& link, int count) {
    std::lock_guard hold(link.lock);
    if (!link.stopping)
        status.listener_count = count;
}

} // namespace

void broadcast_link::stop() {
    {
        std::lock_guard hold(lock);
        stopping = true;
    }
    wake.notify_all();
}

void run_listener_monitor(std::shared_ptr<broadcast_link> link, monitor_target target) {
    if (target.server_type == 1)
        return;
    keep_winsock_started();
    const bool shoutcast = target.protocol == protocol_icy;
    while (!link->stopping) {
        if (shoutcast) {
            // A round that fails, or that the stop cuts short, leaves the count as it was.
            const auto reply = fetch_reply(target.address, target.port, status_request, &link->stopping);
            if (const auto count = reply ? shoutcast_listeners(*reply) : std::nullopt)
                keep_count(*link, *count);
        } else if (const int count = internal_server_listeners(); count >= 0) {
            keep_count(*link, count);
        }
        std::unique_lock hold(link->lock);
        link->wake.wait_for(hold, std::chrono::milliseconds(shoutcast ? 5000 : 1000),
                            [&] { return link->stopping.load(); });
    }
}
