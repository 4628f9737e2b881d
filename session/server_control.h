// Control of the internal broadcast server "vumo_cast.exe" beside this library: its configuration, its start and its
// end, through the messages of its window. The thread that starts and stops a broadcast uses it; the listener monitor
// asks for the listener count.
#pragma once

#include <string>

// Writes the address, password, port and listener limit into "icecast.xml"; a file that lacks one of them is left.
void update_server_config(const std::wstring& config_path);
// Empty on success, else the message for the user.
std::wstring start_internal_server();
// Tells a running server to quit, and ends it when it refuses.
void stop_internal_server();
// -1 while no server runs.
int internal_server_listeners();
