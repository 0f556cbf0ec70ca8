// Control packets as the answers to a client's search, its request to connect, `test` and `test2`.
#include "fuzzer.h"

#include "net/driver.h"
#include "net/server_list.h"
#include "platform/clock.h"
#include "support/packet_fuzzing.h"

#include <set>

namespace {

constexpr double STEP_SECONDS = 0.25;

void ServiceUntilIdle(const NetFixture& net, int idle_sockets) {
    while (NET_SearchInProgress() || net.OpenSockets() > idle_sockets) {
        Sys_Sleep(STEP_SECONDS);
        NET_Service();
    }
}

} // namespace

void Fuzz_Setup() {
    FreshNetwork();
}

std::vector<Bytes> Fuzz_Seeds() {
    std::vector<Bytes> servers;
    for (int host = 2; host < 12; host++)
        servers.push_back(
            ControlWire(Com_Format("83 '10.0.0.%i:26000' 00 'fourteen_chars' 00 'start' 00 01 08 03", host)));
    return {
        JoinPackets(servers),
        JoinPackets({ControlWire("81 39300000")}),
        JoinPackets({ControlWire("82 'Server is full.' 0a 00")}),
        JoinPackets({ControlWire("84 00 'ann' 00 4d000000 02000000 79000000 '10.0.0.7:5000' 00")}),
        JoinPackets({ControlWire("85 'teamplay' 00 '1' 00"), ControlWire("85")}),
    };
}

void Fuzz_One(ByteSpan input) {
    NetFixture& net = FreshNetwork();
    const int idle_sockets = net.OpenSockets();

    // Each socket is answered once, or an answer that asks for another would never end.
    std::set<int> answered;
    net.other_hosts = [&](const LanPacket& request) {
        if (answered.insert(request.from.port).second)
            for (const ByteSpan packet : SplitPackets(input))
                net.Deliver(LanAddress(2), request.from.port, packet);
    };
    net.Run("slist; test 10.0.0.2; test2 10.0.0.2");
    const int lookups = net.name_lookups;
    ServiceUntilIdle(net, idle_sockets);
    if (net.name_lookups != lookups || server_list.size() > MAX_LISTED_SERVERS)
        throw std::logic_error("a search reply was trusted");

    // The engine waits in naps of a millisecond, which would make silence slow to try.
    answered.clear();
    net.while_asleep = [] { Sys_StartClock(Sys_Seconds() + STEP_SECONDS); };
    datagram_driver.connect("10.0.0.2");
    net.while_asleep = nullptr;
}
