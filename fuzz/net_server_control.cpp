// Control packets at a server's accept socket, from a few senders in turn.
#include "fuzzer.h"

#include "net/packet.h"
#include "platform/clock.h"
#include "support/packet_fuzzing.h"

// Sends the packets of an input to the server's standard port one at a time, lets time pass, and
// takes at most one new connection after each. Two checks throw: one on a reply longer than a
// packet, one on a client beyond the limit. The network is fresh for each input, so no client is
// carried over.
void Fuzz_Setup() {
    FreshNetwork();
}

std::vector<Bytes> Fuzz_Seeds() {
    const Bytes connect = ControlWire("01 'ZELVO' 00 03");
    return {
        JoinPackets({connect, ControlWire("02 'ZELVO' 00 03"), ControlWire("03 00")}),
        JoinPackets({ControlWire("04 00"), ControlWire("04 'teamplay' 00"), ControlWire("01 'ZELVO' 00 02")}),
        JoinPackets(std::vector(8, connect)),
    };
}

void Fuzz_One(ByteSpan input) {
    constexpr int SENDERS = 5;
    constexpr double SECONDS_A_PACKET = 0.3;
    NetFixture& net = FreshNetwork();
    net.other_hosts = [](const LanPacket& reply) {
        if (reply.bytes.size() > MAX_PACKET_SIZE)
            throw std::logic_error("a reply does not fit a packet");
    };
    int count = 0;
    for (const ByteSpan packet : SplitPackets(input)) {
        // Hosts 2 to 6 take turns. With the seed of eight equal requests, the sixth comes from
        // host 2 again, so repeated requests from one address are tried too.
        net.Deliver(LanAddress(2 + count++ % SENDERS), NET_STANDARD_PORT, packet);
        Sys_Sleep(SECONDS_A_PACKET);
        if (const zsocket* socket = NET_AcceptNewConnection()) {
            net.players.push_back({"player", 0, 0, socket});
            // The target does the counting of clients itself. The new one is counted before the
            // comparison, so filling the last place passes and one more throws.
            if (++net_active_count > net.server.max_clients)
                throw std::logic_error("a client too many was let in");
        }
    }
}
