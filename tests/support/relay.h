// A link between one client and a server on this machine, which delays each packet and loses those that a test picks.
// It runs in a thread of its own, from its making to its end.
#pragma once

#include "core/bytes.h"

#include <array>
#include <atomic>
#include <functional>
#include <thread>

struct RelayOptions {
    double min_delay = 0, max_delay = 0; // each packet takes its own time between them, so they overtake each other
    double repeat = 0;                   // the chance that a packet of the game's connection, either way, arrives twice
    // Called on the relay's thread for each packet; the server's requests and answers to connect are never lost.
    std::function<bool(ByteSpan packet)> loses_from_client, loses_from_server;
};

class Relay {
public:
    Relay(int server_port, RelayOptions options);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Where the client asks to connect.
    int Port() const { return port; }

private:
    void Run(int server_port);

    RelayOptions options;
    std::array<int, 3> sockets; // the client asks to connect on the first, and plays on the second
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread thread;
};
