// The network over a simulated LAN and a simulated clock, where a test plays the other hosts packet by packet.
#pragma once

#include "net/net.h"
#include "support/core_fixture.h"

#include <functional>

// Bytes written as hexadecimal pairs and 'quoted text', with blanks anywhere between: "80000008 04 'ab' 00".
Bytes Wire(std::string_view text);

// A control packet: the first word, and then Wire(body).
Bytes ControlWire(std::string_view body);

// Port `port` of the host 10.0.0.`host`.
constexpr NetAddress LanAddress(int host, int port = NET_STANDARD_PORT) {
    return {.node = 0x0A000000u + static_cast<unsigned>(host), .port = static_cast<uint16_t>(port)};
}

struct LanPacket {
    NetAddress from, to;
    Bytes bytes;
};

// What happens to the packets between two sockets of this host.
struct LinkQuality {
    double loss = 0, repeat = 0;         // probabilities
    double min_delay = 0, max_delay = 0; // each copy takes its own time between them, so they overtake each other
};

// This process is host 1. Time passes only in Wait and while the engine sleeps.
class NetFixture : public CoreFixture {
public:
    static constexpr int OWN_HOST = 1;
    static constexpr int FIRST_FREE_PORT = 0x8000; // the lowest unused one is handed out; the control socket has this

    explicit NetFixture(const std::vector<std::string>& args = {"-listen"});
    ~NetFixture();

    // A packet from another host, which waits at a port of this one if that is open.
    void Deliver(const NetAddress& from, int port, ByteSpan bytes);

    // Answers a packet that this host sent.
    void Reply(const LanPacket& request, ByteSpan bytes) { Deliver(request.to, request.from.port, bytes); }

    // The packets sent to other hosts since the last call.
    std::vector<Bytes> TakeSent();

    // Asks for a connection as `client`, and returns the server's end of it. The answer is left for TakeSent.
    zsocket* Admit(const NetAddress& client);

    // Lets time pass, and runs the network's timed work.
    void Wait(double seconds);

    int OpenSockets() const;

    ServerSummary server{.active = true, .level_name = "start", .max_clients = 4, .player_room = 4, .slot_limit = 8};
    std::vector<PlayerSummary> players;
    LinkQuality link;
    bool reads_fail = false;
    int name_lookups = 0, local_lookups = 0, menu_returns = 0;

    std::function<void(const LanPacket&)> other_hosts; // sees each packet sent to them
    std::function<void()> while_asleep;
};

// For NET_SendMessage and NET_SendUnreliable.
MessageBuffer<NET_MAX_MESSAGE> MessageOf(ByteSpan bytes);

inline std::string_view IncomingText() {
    return AsText(net_incoming.Contents());
}
