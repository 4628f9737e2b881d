// The one start of Winsock that a library makes, for as long as the process lasts.
//
// The system counts the starts and ends of Winsock without a lock: made on several threads at once, as stations,
// look-ups, broadcasts and tag readers make them, they lose count, and a count that falls to nought closes every socket
// of the process, or leaves one that can no longer be closed. So nothing here ends it.
#pragma once

// False when the system has no Winsock. Safe on any thread; the later calls only answer.
bool keep_winsock_started();
