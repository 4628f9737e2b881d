// Asks a server for a stream: follows its redirects, and asks once more in HTTP/1.0 when it refuses.
#pragma once

#include "shared/network/http_head.h"

struct http_answer {
    std::optional<http_head> head;  // of the response that was accepted
    std::string url;                // which gave that response
    const wchar_t* error = nullptr; // for the user; some failures have none
};

http_answer request_stream(tcp_connection& connection, std::string url, bool wants_metadata);
