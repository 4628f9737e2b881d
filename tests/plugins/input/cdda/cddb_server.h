// A CDDB server on loopback that answers each command with the body that a test gives it.
#pragma once

#include "tests/kit/server.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

inline const std::string entry_lines =
    "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t900\r\n#\t1650\r\n#\r\n"
    "# Disc length: 32 seconds\r\n#\r\n# Revision: 2\r\n# Submitted via: tool 1.0\r\n#\r\n"
    "DISCID=09001e03\r\nDTITLE=Artist / Al\r\nDTITLE=bum\r\nDYEAR=2001\r\nDGENRE=Pop\r\n"
    "TTITLE0=First\r\nTTITLE1=Second\r\nEXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n";

// Answers as a CDDB server does over HTTP; each command's body is the row's, and an empty body is never sent.
struct cddb_server {
    std::string query;
    std::string read = "210 rock 09001e03\r\n" + entry_lines + ".\r\n";
    std::function<void()> while_reading = [] {};
    // When set, the body of each read, by its request.
    std::function<std::string(const std::string&)> read_for;

    std::mutex lock;
    std::vector<std::string> requests;
    kit::server server{[this](kit::connection& client) {
        const std::string request = client.read_request();
        {
            std::lock_guard hold(lock);
            requests.push_back(request);
        }
        std::string body;
        if (request.find("cmd=sites") != std::string::npos)
            body = "210 OK\r\n127.0.0.1 http " + std::to_string(server.port()) +
                   " /~cddb/cddb.cgi N000.00 W000.00 Loopback\r\n.\r\n";
        else if (request.find("cmd=stat") != std::string::npos)
            body = "210 OK, status information follows\r\n.\r\n";
        else if (request.find("cmd=cddb+query") != std::string::npos)
            body = query;
        else if (request.find("cmd=cddb+read") != std::string::npos)
            while_reading(), body = read_for ? read_for(request) : read;
        if (body.empty())
            client.read_to_end();
        else
            client.send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    }};

    std::string request_with(std::string_view part) {
        std::lock_guard hold(lock);
        for (const std::string& request : requests)
            if (request.find(part) != std::string::npos)
                return request;
        return {};
    }
};

// A CDDB server that keeps its client waiting: it accepts and never answers, or, when it trickles, sends the head of
// a reply and then a byte each half second, without end.
struct stalling_cddb_server {
    bool trickles = false;
    kit::server server{[this](kit::connection& client) {
        client.read_request();
        if (!trickles) {
            client.read_to_end();
            return;
        }
        if (!client.send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n210 OK\r\n"))
            return;
        while (client.send("x"))
            Sleep(500);
    }};
};

// A stalling server, and how a test ends the wait on it: the user cancels or closes, the program exits, or nobody
// does.
struct stalling_case {
    enum class ending { cancel, close, exit, none };
    bool trickles;
    ending end;
    const char* what;
};
