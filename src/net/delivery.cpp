// Reliable and unreliable messages over packets that may be lost, repeated or reordered.
#include "core/byte_reader.h"
#include "core/command.h"
#include "core/console.h"
#include "net/datagram.h"

namespace {

// Carries messages over one connection's LAN socket, with separate sequence numbers for the
// reliable and the unreliable stream. A reliable message waits in send_buffer and leaves one
// fragment at a time, and canSend stays false until its last fragment is acknowledged.
// Datagram_Receive keeps this moving: it repeats an overdue fragment, reads packets and sends the
// next fragment once an acknowledgement allows it. A connection that is not read therefore repeats
// nothing. Complete messages are left in net_incoming, which all connections share.
constexpr double RESEND_SECONDS = 1.0;

struct PacketCounts {
    unsigned packetsSent = 0, packetsReSent = 0, packetsReceived = 0;
    unsigned receivedDuplicateCount = 0, shortPacketCount = 0, droppedDatagrams = 0;
} counts;

// The first header word holds the flags together with the whole length, header included; the
// second holds the sequence. An acknowledgement has no payload, so its length is
// PACKET_HEADER_SIZE.
bool SendPacket(const zsocket& socket, uint32_t flags, uint32_t sequence, ByteSpan payload) {
    MessageBuffer<MAX_PACKET_SIZE> packet;
    for (uint32_t word : {flags | static_cast<uint32_t>(PACKET_HEADER_SIZE + payload.size()), sequence})
        SZ_PutLong(packet, static_cast<int>(Com_SwapLong(word)));
    SZ_AppendBytes(packet, payload);
    return socket.lan_driver->send_to(socket.lan_socket, packet.Contents(), socket.address);
}

// The first fragment that has not been acknowledged.
bool SendFragment(zsocket& socket, uint32_t sequence) {
    // The offset moves only on an acknowledgement, so a repeat cuts out the same bytes as the
    // first sending.
    const ByteSpan rest = socket.send_buffer.Contents().subspan(socket.send_offset);
    // A message of exactly MAX_DATAGRAM bytes is a single, last fragment; one byte more makes it
    // two.
    const bool last = rest.size() <= MAX_DATAGRAM;
    socket.send_next = false;
    socket.last_sent_time = net_clock;
    return SendPacket(socket, last ? PACKET_DATA | PACKET_END_OF_MESSAGE : PACKET_DATA, sequence,
                      last ? rest : rest.first(MAX_DATAGRAM));
}

bool Datagram_SendNextFragment(zsocket& socket) {
    counts.packetsSent++;
    return SendFragment(socket, socket.sendSeq++);
}

void Datagram_ResendFragment(zsocket& socket) {
    counts.packetsReSent++;
    // sendSeq has already moved past the fragment in flight. Repeating the old number lets the
    // peer recognize a duplicate.
    SendFragment(socket, socket.sendSeq - 1);
}

// What a packet means for the caller; nothing when reading goes on.
using Outcome = std::optional<NetResult>;

Outcome ReceiveUnreliable(zsocket& socket, uint32_t sequence, ByteSpan payload) {
    // Reading goes on: on a link that reorders, the packets behind an old one would otherwise wait a frame each.
    if (sequence < socket.unreliable_receive_sequence) {
        Con_DevWrite("Got a stale datagram\n");
        return std::nullopt;
    }
    // If 5 is expected and 8 arrives, the gap is 3, three datagrams count as dropped and 9 is
    // expected next.
    if (const uint32_t gap = sequence - socket.unreliable_receive_sequence) {
        counts.droppedDatagrams += gap;
        Con_DevWrite("Dropped %u datagram(s)\n", gap);
    }
    socket.unreliable_receive_sequence = sequence + 1;
    SZ_Reset(net_incoming);
    SZ_AppendBytes(net_incoming, payload);
    return NetResult::Unreliable;
}

void ReceiveAcknowledgement(zsocket& socket, uint32_t sequence) {
    // Only one fragment is in flight at a time. With sendSeq at 8, only an acknowledgement of 7
    // can matter.
    if (sequence + 1 != socket.sendSeq)
        return Con_DevWrite("Stale ACK received\n");
    // The first acknowledgement of 7 moves ack_sequence to 8, so a second one stops here and
    // cannot skip a fragment that was never sent.
    if (sequence != socket.ack_sequence)
        return Con_DevWrite("Duplicate ACK received\n");
    socket.ack_sequence++;
    // The step is a full fragment even after a short last one, so the offset may pass the end of
    // the message. The test for completion allows for that.
    socket.send_offset += MAX_DATAGRAM;
    socket.canSend = socket.send_offset >= socket.send_buffer.length;
    // The next fragment is only marked here; Datagram_ReliableReady sends it.
    socket.send_next = !socket.canSend;
}

Outcome ReceiveFragment(zsocket& socket, uint32_t sequence, ByteSpan payload, bool last) {
    // Left unacknowledged, so that it comes again: a reader that waits for acknowledgements would throw it away.
    if (socket.awaiting_delivery && sequence == socket.recvSeq)
        return std::nullopt;
    // Duplicates are acknowledged too. A repeat can mean that the earlier acknowledgement was
    // lost, and without a new one the sender would go on repeating.
    SendPacket(socket, PACKET_ACK, sequence, {});
    if (sequence != socket.recvSeq) {
        counts.receivedDuplicateCount++;
        return std::nullopt;
    }
    socket.recvSeq++;
    if (std::ssize(payload) > socket.receive_buffer.Room()) {
        Con_Write("Oversized message from %s\n", socket.address_text.c_str());
        // NET_GetMessage answers a failure by disconnecting, so the partly filled buffer is not
        // read again.
        return NetResult::Failed;
    }
    SZ_AppendBytes(socket.receive_buffer, payload);
    if (!last)
        return std::nullopt;
    SZ_Reset(net_incoming);
    SZ_AppendBytes(net_incoming, socket.receive_buffer.Contents());
    SZ_Reset(socket.receive_buffer);
    return NetResult::Reliable;
}

Outcome HandlePacket(zsocket& socket, ByteSpan packet) {
    if (packet.size() < PACKET_HEADER_SIZE) {
        counts.shortPacketCount++;
        return std::nullopt;
    }
    ByteReader header(packet);
    const uint32_t flags = Com_SwapLong(header.U32()), sequence = Com_SwapLong(header.U32());
    const size_t length = flags & PACKET_LENGTH_MASK;
    // The stated length must cover the header and fit in what arrived, or cutting out the payload
    // would leave the packet's bounds. Bytes beyond the stated length are ignored.
    if ((flags & PACKET_CONTROL) || length < PACKET_HEADER_SIZE || length > packet.size())
        return std::nullopt;

    counts.packetsReceived++;
    const ByteSpan payload = packet.first(length).subspan(PACKET_HEADER_SIZE);
    if (flags & PACKET_UNRELIABLE)
        return ReceiveUnreliable(socket, sequence, payload);
    if (flags & PACKET_ACK)
        ReceiveAcknowledgement(socket, sequence);
    else if (flags & PACKET_DATA)
        return ReceiveFragment(socket, sequence, payload, flags & PACKET_END_OF_MESSAGE);
    return std::nullopt;
}

Outcome ReadPacket(zsocket& socket) {
    std::array<uint8_t, MAX_PACKET_SIZE> packet;
    const Received<NetAddress> received = socket.lan_driver->receive_from(socket.lan_socket, packet);
    // An empty socket ends the loop in Datagram_Receive, whereas an empty outcome makes it read
    // another packet.
    if (received.arrival == Arrival::Nothing)
        return NetResult::Nothing;
    if (received.arrival == Arrival::Error) {
        Con_Write("Read error\n");
        return NetResult::Failed;
    }
    // The port has to match as well; SameHost is not enough.
    if (socket.lan_driver->compare_addresses(received.from, socket.address) != AddressMatch::Equal)
        return std::nullopt;
    // Whatever comes from the peer shows that it is there, an acknowledgement as much as a message.
    socket.heard_from_peer = true;
    // NET_GetMessage tests its time-out after the driver returns, so even a packet without a
    // message keeps the connection alive.
    socket.last_received_time = net_clock;
    return HandlePacket(socket, std::span(packet).first(received.size));
}

void PrintCounts() {
    const std::pair<const char*, unsigned> rows[] = {
        {"unreliable messages sent", unreliable_sent_count},
        {"unreliable messages recv", unreliable_received_count},
        {"reliable messages sent", reliable_sent_count},
        {"reliable messages received", reliable_received_count},
        {"packetsSent", counts.packetsSent},
        {"packetsReSent", counts.packetsReSent},
        {"packetsReceived", counts.packetsReceived},
        {"receivedDuplicateCount", counts.receivedDuplicateCount},
        {"shortPacketCount", counts.shortPacketCount},
        {"droppedDatagrams", counts.droppedDatagrams},
    };
    for (const auto& [name, count] : rows)
        Con_Write("%-26s = %u\n", name, count);
}

void Datagram_PrintSocketStats(const zsocket& socket) {
    Con_Write("canSend = %4u   \n", unsigned{socket.canSend});
    Con_Write("sendSeq = %4u   recvSeq = %4u   \n\n", socket.sendSeq, socket.recvSeq);
}

// A client whose every answer was lost gives up, and will never use the connection that was made for it. Until it is
// heard on the connection, its last request is the last that was heard from it.
bool HasGivenUp(const zsocket& socket) {
    // Once something has been heard on the connection, a silent peer is left to the time-out in
    // NET_GetMessage.
    return socket.made_on_request && !socket.heard_from_peer &&
           net_clock - socket.last_received_time > CONNECT_TRIES * SECONDS_A_TRY;
}

} // namespace

NetResult Datagram_Receive(zsocket& socket) {
    // While canSend is false a fragment awaits its acknowledgement. Each repeat sets
    // last_sent_time again, so repeats are more than RESEND_SECONDS apart.
    if (!socket.canSend && net_clock - socket.last_sent_time > RESEND_SECONDS)
        Datagram_ResendFragment(socket);
    Outcome outcome;
    // Stops at the first message, failure or empty socket. The limit keeps a stream of stale or
    // foreign packets from holding the caller here.
    for (int count = 0; !outcome && count < MAX_PACKETS_AT_ONCE; count++)
        outcome = ReadPacket(socket);
    // Comes after reading, so that an acknowledgement read just now releases the next fragment in
    // the same call.
    Datagram_ReliableReady(socket);
    const NetResult result = outcome.value_or(NetResult::Nothing);
    return result == NetResult::Nothing && HasGivenUp(socket) ? NetResult::Failed : result;
}

bool Datagram_SendReliable(zsocket& socket, ByteSpan message) {
    // There is room for one reliable message only. On false the message has not been taken, and
    // the caller has to offer it again.
    if (!socket.canSend)
        return false;
    SZ_Reset(socket.send_buffer);
    SZ_AppendBytes(socket.send_buffer, message);
    socket.send_offset = 0;
    socket.canSend = false;
    return Datagram_SendNextFragment(socket);
}

bool Datagram_SendUnreliable(zsocket& socket, ByteSpan message) {
    // Nothing is kept for a repeat and canSend is left alone, so these can go out while a reliable
    // message is still waiting.
    counts.packetsSent++;
    return SendPacket(socket, PACKET_UNRELIABLE, socket.unreliable_send_sequence++, message);
}

bool Datagram_ReliableReady(zsocket& socket) {
    if (socket.send_next)
        Datagram_SendNextFragment(socket);
    return socket.canSend;
}

void Datagram_StatsCommand() {
    if (Cmd_ArgCount() == 1)
        return PrintCounts();
    const bool all = Cmd_Arg(1) == "*";
    // Without a star only the first match is shown, and active connections come before free ones.
    // A free record keeps its address until it is used again, so a closed connection can still be
    // found.
    for (const std::vector<zsocket*>* list : {&net_active_sockets, &net_free_sockets}) {
        for (auto socket = list->rbegin(); socket != list->rend(); ++socket) {
            if (all)
                Datagram_PrintSocketStats(**socket);
            else if (Com_EqualsNoCase((*socket)->address_text, NET_AddressArgument()))
                return Datagram_PrintSocketStats(**socket);
        }
    }
}
