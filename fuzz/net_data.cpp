// Data packets, fed to a server's end of a connection and to a client's while both have a message on its way.
#include "fuzzer.h"

#include "net/driver.h"
#include "platform/clock.h"
#include "support/packet_fuzzing.h"

namespace {

// Splits each input into packets and plays them twice on one fresh network: first at a server's
// end of an admitted connection, then at the end of a client that has just connected. The clock
// moves on by this many seconds after each packet, before the socket is read.
constexpr double SECONDS_A_PACKET = 0.3;

void Feed(NetFixture& net, zsocket* socket, ByteSpan input) {
    // Two full datagrams and one byte more, so the message cannot fit in fewer than three
    // fragments.
    static const auto three_fragments = MessageOf(Bytes(2 * MAX_DATAGRAM + 1));
    if (!socket)
        throw std::logic_error("no connection to feed");
    for (const ByteSpan packet : SplitPackets(input)) {
        // The socket is ready again once its last message is through, so a new one goes out at
        // once and acknowledgements in the input nearly always have something to act on.
        if (NET_ReliableReady(socket))
            NET_SendMessage(socket, three_fragments);
        net.Deliver(socket->address, socket->lan_socket, packet);
        Sys_Sleep(SECONDS_A_PACKET);
        // After a failed read the connection is not used again, and the rest of the packets are
        // skipped.
        if (NET_GetMessage(socket) == NetResult::Failed)
            return;
    }
}

} // namespace

void Fuzz_Setup() {
    FreshNetwork().Run("developer 1");
}

std::vector<Bytes> Fuzz_Seeds() {
    std::vector<Bytes> longest;
    for (int sequence = 0; sequence < 16; sequence++)
        longest.push_back(Wire(Com_Format("00010408 %08x", sequence) + "'" + std::string(MAX_DATAGRAM, 'x') + "'"));
    // Sequence 0x10 is 16, the one that follows the sixteen packets numbered 0 to 15 above.
    longest.push_back(Wire("00090008 00000010"));
    // The low half of the first word is the packet's length: 000a is 10, eight bytes of header and
    // the two of 'ab'. The second seed sends sequence 1 twice, and the last goes back from 5 to 2.
    return {
        JoinPackets(longest),
        JoinPackets({Wire("0001000a 00000000 'ab'"), Wire("00090009 00000001 'c'"), Wire("00090009 00000001 'c'")}),
        JoinPackets({Wire("00020008 00000000"), Wire("00020008 00000001"), Wire("00020008 00000002")}),
        JoinPackets({Wire("00100009 00000005 'a'"), Wire("00100009 00000002 'b'")}),
    };
}

void Fuzz_One(ByteSpan input) {
    NetFixture& net = FreshNetwork();
    Feed(net, net.Admit(LanAddress(2)), input);

    // The client's connect needs an answer, so this handler accepts its request. It is removed
    // before the feeding, which leaves the input as the only source of packets.
    net.other_hosts = [&](const LanPacket& request) { net.Reply(request, ControlWire("81 39300000")); };
    zsocket* client = datagram_driver.connect("10.0.0.3");
    net.other_hosts = nullptr;
    Feed(net, client, input);
}
