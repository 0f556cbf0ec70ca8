// Sending and receiving control packets.
#include "net/packet.h"

#include "core/byte_reader.h"

// Builds control packets and takes them off a socket. A packet starts with a four-byte
// placeholder, the command and body are appended behind it, and Send fills in the placeholder once
// the length is final. Reading checks that word against the size received before the command is
// handed out.
ControlPacket::ControlPacket(ControlCommand command) {
    SZ_PutLong(*this, 0); // filled in by Send
    SZ_PutByte(*this, command);
}

ControlPacket ControlPacket::Greeting(ControlCommand command) {
    ControlPacket packet(command);
    SZ_PutString(packet, NET_GAME_NAME);
    SZ_PutByte(packet, NET_PROTOCOL_VERSION);
    return packet;
}

void ControlPacket::Send(const LanSocketDriver& driver, int socket, const NetAddress& to) {
    // A second buffer over the same storage writes at the front and leaves `length` alone; a
    // 12-byte packet gets 0x8000000C.
    sizebuf first_word{storage};
    SZ_PutLong(first_word, static_cast<int>(Com_SwapLong(PACKET_CONTROL | static_cast<uint32_t>(length))));
    driver.send_to(socket, Contents(), to);
}

ControlMessage Datagram_ReadControl(const LanSocketDriver& driver, int socket) {
    const Received<NetAddress> received = driver.receive_from(socket, net_incoming.storage);
    net_incoming.length = static_cast<int>(received.size);
    if (received.arrival != Arrival::Packet)
        return {received.arrival, NOT_A_CONTROL_PACKET};
    InMsg_Rewind();
    const bool sound = Com_SwapLong(static_cast<uint32_t>(InMsg_Long())) == (PACKET_CONTROL | received.size);
    return {Arrival::Packet, sound ? InMsg_Byte() : NOT_A_CONTROL_PACKET, received.from};
}
