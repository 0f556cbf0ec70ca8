// A player on a real socket, who signs on to a server on this machine, and again when it is told to reconnect. It
// speaks the protocol by itself, with none of the engine's network code, and never waits.
#pragma once

#include "core/bytes.h"
#include "platform/udp.h"

#include <deque>
#include <functional>

// A port that is free for both the UDP and the IPX driver, below those that the system hands out by itself.
int FreePort();

enum class Transport { Udp, Ipx };

class RemoteClient {
public:
    RemoteClient(int server_port, std::string player_name, Transport over = Transport::Udp);
    ~RemoteClient();
    RemoteClient(const RemoteClient&) = delete;
    RemoteClient& operator=(const RemoteClient&) = delete;

    // Reads what has arrived and answers it: in the game, each frame with a move.
    void Poll();

    // Once the server has accepted it.
    void SendCommand(std::string_view line);
    void SayGoodbye();
    bool Accepted() const { return accepted; }

    int frames = 0;       // received since it entered the game
    std::string refusal;  // the reason, if the server turned it away
    std::string received; // every reliable message, joined

    // While set, what it sends waits, as on a link that has stalled; the next Poll after sends it all in order.
    bool stalled = false;

private:
    void Send(ByteSpan packet);
    void SendOutgoing();
    void SendPacket(uint32_t flags, uint32_t sequence, ByteSpan payload);
    void SendOldestCommand();
    void HandleAnswer(ByteSpan packet);
    void HandlePacket(ByteSpan packet);
    void AdvanceSignOn();

    int socket;
    Endpoint server;
    std::string name;
    Transport transport;
    bool accepted = false;
    int stage = 0;
    std::string message; // the fragments so far
    std::deque<std::string> commands;
    double command_sent_time = 0;
    std::deque<Bytes> outgoing; // held while stalled
    uint32_t send_sequence = 0, receive_sequence = 0, move_sequence = 0;
};

using RemoteClients = std::deque<RemoteClient>;

// Polls them all until `done`. False when the time ends first.
bool PollUntil(RemoteClients& clients, const std::function<bool()>& done, double seconds = 60);

// Polls them until each has had that many more frames.
bool PlayFrames(RemoteClients& clients, int count);
