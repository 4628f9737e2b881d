#include "shared/network/tcp_connection.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Counts the requests that came, and the connections that are still open.
struct counting_server {
    counting_server()
        : server([this](kit::connection& client) {
              ++open;
              if (!client.read_request().empty()) {
                  ++requests;
                  client.read_to_end();
              }
              --open;
          }) {}

    std::atomic<int> open = 0, requests = 0;
    kit::server server;
};

} // namespace

// Stations come and go on threads of their own, each with a connection: one that ends, or one that is made and never
// used, leaves every other connection as it was. A connection that lost its socket to another's end could neither send
// its request nor be closed.
TEST(tcp_connection, keeps_working_while_other_threads_make_and_end_connections) {
    counting_server kept, churned;
    std::atomic<bool> done = false;
    std::vector<std::thread> others;
    for (int each = 0; each < 8; ++each)
        others.emplace_back([&, each] {
            for (int made = 0; !done; ++made) {
                tcp_connection other;
                if (each == 0 && made % 64 == 0)
                    other.connect("127.0.0.1", churned.server.port(), 5s);
            }
        });

    constexpr int rounds = 40;
    int sent = 0;
    for (int round = 0; round < rounds; ++round) {
        tcp_connection connection;
        ASSERT_TRUE(connection.connect("127.0.0.1", kept.server.port(), 5s)) << "round " << round;
        std::this_thread::sleep_for(5ms);
        sent += connection.send("GET / HTTP/1.0\r\n\r\n", 5s);
        std::this_thread::sleep_for(5ms);
    }
    done = true;
    for (std::thread& other : others)
        other.join();

    EXPECT_EQ(sent, rounds);
    EXPECT_TRUE(kit::wait_until([&] { return kept.requests == rounds; }, 5000)) << kept.requests << " requests came";
    EXPECT_TRUE(kit::wait_until([&] { return kept.open + churned.open == 0; }, 5000))
        << kept.open + churned.open << " connections stay open";
}

// As above, with no other user of the network in the process, as in a player whose station ends as the next begins:
// the server is a Linux program, so that only the connections under test start and end the process's network.
TEST(tcp_connection, keeps_working_while_the_connection_before_it_ends_on_another_thread) {
    kit::background_tool server({"python3", "-c", R"(
import socket, threading
listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], flush=True)
def answer(client):
    with client:
        request = b""
        while b"\r\n\r\n" not in request:
            piece = client.recv(1024)
            if not piece:
                return
            request += piece
        client.sendall(b"ok")
while True:
    threading.Thread(target=answer, args=(listener.accept()[0],), daemon=True).start()
)"});
    ASSERT_TRUE(kit::wait_until([&] { return server.output().find('\n') != std::string::npos; }, 10'000));
    const int port = std::stoi(server.output());

    std::atomic<bool> done = false;
    std::thread before([&] {
        while (!done)
            tcp_connection ending;
    });
    constexpr int rounds = 300;
    int answered = 0;
    for (int round = 0; round < rounds; ++round) {
        tcp_connection connection;
        std::string reply;
        if (connection.connect("127.0.0.1", port, 5s) && connection.send("GET / HTTP/1.0\r\n\r\n", 5s))
            while (auto piece = connection.receive(16, 5s)) {
                if (piece->empty())
                    break;
                reply += *piece;
            }
        answered += reply == "ok";
    }
    done = true;
    before.join();
    EXPECT_EQ(answered, rounds);
}
