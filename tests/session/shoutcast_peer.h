// A scripted SHOUTcast server on loopback, for the tests of broadcasting.
#pragma once

#include "tests/kit/server.h"

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// A SHOUTcast server: the status page on its port, the source login on the next one, which is taken here by hand.
class shoutcast_peer {
public:
    // By default the page tells of three listeners.
    explicit shoutcast_peer(std::function<void(kit::connection&)> status_script =
                                [](kit::connection& connection) {
                                    connection.read_request();
                                    connection.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                                                    "<HTML><BODY>3,1,10,32,3,128,Song</BODY></HTML>");
                                })
        : status_page(std::move(status_script)) {
        login_socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(status_page.port() + 1));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = bind(login_socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(login_socket_, 1) == 0;
        if (bound)
            login_thread_ = std::thread([this] {
                const SOCKET source = accept(login_socket_, nullptr, nullptr);
                std::string received;
                char piece[4096];
                int count = 0;
                while (!received.ends_with("\n\n") && (count = recv(source, piece, 1, 0)) == 1)
                    received += piece[0];
                ::send(source, "OK2\r\n", 5, 0);
                login = received;
                while ((count = recv(source, piece, sizeof piece, 0)) > 0)
                    streamed += count;
                closesocket(source);
            });
    }
    ~shoutcast_peer() {
        closesocket(login_socket_);
        if (login_thread_.joinable())
            login_thread_.join();
    }

    kit::server status_page;
    bool bound = false;
    std::string login;
    std::atomic<int> streamed = 0;

private:
    SOCKET login_socket_;
    std::thread login_thread_;
};
