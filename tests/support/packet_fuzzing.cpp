// What the fuzzers of the network share.
#include "support/packet_fuzzing.h"

#include "core/byte_reader.h"
#include "net/driver.h"

// Each packet follows its length in two bytes, low byte first. A length beyond the input is cut to
// what remains, and a single byte left over is ignored. The results point into the input, which
// must outlive them.
std::vector<ByteSpan> SplitPackets(ByteSpan input) {
    constexpr size_t MAX_PACKETS = 100; // so that one call of the engine reads them all
    std::vector<ByteSpan> packets;
    for (ByteReader reader(input); reader.Remaining() >= 2 && packets.size() < MAX_PACKETS;) {
        const int64_t length = reader.U16();
        packets.push_back(reader.Take(std::min(length, reader.Remaining())));
    }
    return packets;
}

// The reverse of SplitPackets, for up to 100 packets of at most 65535 bytes.
Bytes JoinPackets(const std::vector<Bytes>& packets) {
    Bytes input;
    for (const Bytes& packet : packets) {
        input.push_back(static_cast<uint8_t>(packet.size()));
        input.push_back(static_cast<uint8_t>(packet.size() >> 8));
        input.insert(input.end(), packet.begin(), packet.end());
    }
    return input;
}

NetFixture& FreshNetwork() {
    static NetFixture net;
    // Sockets close first, so that TakeSent below also drops whatever closing them sent.
    while (!net_active_sockets.empty())
        NET_CloseSocket(net_active_sockets.back());
    net_active_count = 0;
    net.players.clear();
    net.other_hosts = nullptr;
    net.TakeSent();
    net.TakeOutput();
    return net;
}
