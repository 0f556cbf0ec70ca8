// The packets of the datagram driver. Each starts with a big-endian word of flags and total length; a control packet
// goes on with a command byte and a message, any other with a big-endian sequence number and its payload.
#pragma once

#include "net/lan_driver.h"
#include "net/net.h"

constexpr int CONTROL_HEADER_SIZE = 4;
constexpr size_t PACKET_HEADER_SIZE = 8;
constexpr size_t MAX_PACKET_SIZE = PACKET_HEADER_SIZE + MAX_DATAGRAM;

// However fast packets arrive, one call reads no more than this from a socket.
constexpr int MAX_PACKETS_AT_ONCE = 256;

constexpr uint32_t PACKET_LENGTH_MASK = 0xFFFF;
enum PacketFlag : uint32_t {
    PACKET_DATA = 0x10000, // a fragment of a reliable message
    PACKET_ACK = 0x20000,
    PACKET_END_OF_MESSAGE = 0x80000,
    PACKET_UNRELIABLE = 0x100000,
    PACKET_CONTROL = 0x80000000,
};

enum ControlCommand {
    ctlreq_connect = 1,
    ctlreq_serverinfo = 2,
    ctlreq_playerinfo = 3,
    ctlreq_ruleinfo = 4,
    ctlrep_accept = 0x81,
    ctlrep_reject = 0x82,
    ctlrep_serverinfo = 0x83,
    ctlrep_playerinfo = 0x84,
    ctlrep_ruleinfo = 0x85,
};

constexpr std::string_view NET_GAME_NAME = "ZELVO";
constexpr int NET_PROTOCOL_VERSION = 3;

// A client asks this many times, waiting this long for each answer, before it gives up.
constexpr int CONNECT_TRIES = 3;
constexpr double SECONDS_A_TRY = 2.5;

// A control packet to be sent: its body is appended with the message writers.
struct ControlPacket : MessageBuffer<4 * MAX_DATAGRAM> {
    explicit ControlPacket(ControlCommand command);

    // A request to connect or for the server's description: both name the game and the protocol.
    static ControlPacket Greeting(ControlCommand command);

    // A packet that cannot be sent is as good as lost on the way: the asker tries again or gives up.
    void Send(const LanSocketDriver& driver, int socket, const NetAddress& to);
};

constexpr int NOT_A_CONTROL_PACKET = -1;

struct ControlMessage {
    Arrival arrival;
    int command; // NOT_A_CONTROL_PACKET unless a sound one arrived; then the message readers stand at its body
    NetAddress from;
};

// Takes one packet off a socket, into net_incoming.
ControlMessage Datagram_ReadControl(const LanSocketDriver& driver, int socket);

// Calls `handle` with each packet that waits at a socket, until it returns false.
template <class Handler>
void Datagram_ForEachControl(const LanSocketDriver& driver, int socket, Handler handle) {
    for (int count = 0; count < MAX_PACKETS_AT_ONCE; count++)
        if (const ControlMessage message = Datagram_ReadControl(driver, socket);
            message.arrival != Arrival::Packet || !handle(message))
            return;
}
