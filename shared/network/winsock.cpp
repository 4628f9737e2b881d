/*
 * A static's initialiser starts Winsock 2.2 once, even for simultaneous callers.
 */
#include "shared/network/winsock.h"

#include <winsock2.h>

bool keep_winsock_started() {
    static const bool started = [] {
        WSADATA version;
        return WSAStartup(MAKEWORD(2, 2), &version) == 0;
    }();
    return started;
}
