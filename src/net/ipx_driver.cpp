// The IPX driver. An address reads "network:node:port", and every datagram starts with a counter that nobody reads.
#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/numbers.h"
#include "net/lan_driver.h"
#include "net/packet.h"
#include "platform/ipx.h"

#include <charconv>
#include <cinttypes>

namespace {

// Implements the LAN driver functions for IPX-style addresses over the platform's Ipx calls. Its
// socket numbers are indexes into ipx_sockets, where each function looks up the platform's socket.
// The node of an address holds a 32-bit IP address, and the network stays zero in the addresses
// made here from sockets and received packets. Sending puts a four-byte counter before the
// payload, and receiving strips it. WIPX_Init must settle the bind address before it opens the
// control socket, because WIPX_CreateSocket binds to it.
constexpr size_t COUNTER_SIZE = 4;
constexpr size_t MAX_IPX_PACKET = COUNTER_SIZE + MAX_PACKET_SIZE;
constexpr uint64_t BROADCAST_NODE = 0xFFFF'FFFF'FFFF;
constexpr size_t NETWORK_DIGITS = 8, NODE_DIGITS = 12, MAX_PORT_DIGITS = 5;

// The driver hands out the numbers of these slots as its sockets.
struct Slot {
    int socket = NO_SOCKET;
    uint32_t sequence = 0;
};
constexpr size_t MAX_IPX_SOCKETS = 18;
std::array<Slot, MAX_IPX_SOCKETS> ipx_sockets;

uint32_t ipx_bind_address = IP_ANY, ipx_local_node = IP_LOOPBACK;

// A port other than 0 has to be had, so both a full table and a failed open are fatal for it. For
// port 0 they give NO_SOCKET.
int WIPX_CreateSocket(int port) {
    const auto is_free = [](const Slot& slot) { return slot.socket == NO_SOCKET; };
    const auto slot = std::find_if(ipx_sockets.begin(), ipx_sockets.end(), is_free);
    if (slot == ipx_sockets.end() && port != 0)
        Sys_Fatal("WIPX_Listen: Unable to open accept socket\n");
    if (slot == ipx_sockets.end())
        return NO_SOCKET;
    *slot = {Ipx_Open({ipx_bind_address, static_cast<uint16_t>(port)})};
    // After a failed open the slot holds NO_SOCKET and so still counts as free; nothing has to be
    // undone.
    if (is_free(*slot) && port != 0)
        Sys_Fatal("Winsock IPX bind failed\n");
    return is_free(*slot) ? NO_SOCKET : static_cast<int>(slot - ipx_sockets.begin());
}

void WIPX_DestroySocket(int slot) {
    Udp_Close(ipx_sockets[slot].socket);
    // The default value marks the slot as free and starts the counter again at zero.
    ipx_sockets[slot] = {};
}

NetAddress WIPX_QuerySocketAddress(int slot) {
    return {.node = ipx_local_node, .port = Ipx_LocalEndpoint(ipx_sockets[slot].socket).port};
}

std::string WIPX_FormatAddress(const NetAddress& address) {
    return Com_Format("%08x:%012" PRIx64 ":%u", address.network, address.node, address.port);
}

int WIPX_Init() {
    if (!COM_HasArg("-ipx"))
        return NO_SOCKET;
    Lan_NameServerAfterMachine();
    ipx_bind_address = Lan_BindAddress();
    ipx_local_node = Lan_LocalAddress();

    const int control_slot = WIPX_CreateSocket(0);
    if (control_slot == NO_SOCKET) {
        Con_Write("WIPX_Init: Unable to open control socket\n");
        return NO_SOCKET;
    }
    net_ipx_address = WIPX_FormatAddress(WIPX_QuerySocketAddress(control_slot));
    // Cuts off the control socket's own port, which is after the last colon:
    // 00000000:0000c0a80105:1025 becomes 00000000:0000c0a80105.
    net_ipx_address.erase(net_ipx_address.rfind(':'));
    Con_Write("Winsock IPX Initialized\n");
    return control_slot;
}

Received<NetAddress> WIPX_ReceiveFrom(int slot, std::span<uint8_t> buffer) {
    std::array<uint8_t, MAX_IPX_PACKET> packet;
    const Received<IpxEndpoint> received = Ipx_Receive(ipx_sockets[slot].socket, packet);
    // The first test must come first: the sizes are unsigned, so 3 - 4 would wrap to a huge
    // number.
    const bool usable = received.size >= COUNTER_SIZE && received.size - COUNTER_SIZE <= buffer.size();
    // An unusable datagram keeps its arrival but has size 0, which HandlePacket drops as a short
    // packet.
    const size_t size = usable ? received.size - COUNTER_SIZE : 0;
    std::copy_n(packet.begin() + COUNTER_SIZE, size, buffer.begin());
    return {received.arrival, size, {.node = received.from.ip, .port = received.from.port}};
}

bool WIPX_SendTo(int slot, ByteSpan payload, const NetAddress& to) {
    MessageBuffer<MAX_IPX_PACKET> packet;
    // The node is cut to 32 bits for sending. A wider one would reach some other host, except the
    // broadcast node, whose low 32 bits are the IP broadcast address.
    const bool reachable = to.node <= UINT32_MAX || to.node == BROADCAST_NODE;
    if (!reachable || payload.size() > MAX_PACKET_SIZE)
        return true; // lost on the way
    SZ_PutLong(packet, static_cast<int>(ipx_sockets[slot].sequence++));
    SZ_AppendBytes(packet, payload);
    return Ipx_Send(ipx_sockets[slot].socket, packet.Contents(), {static_cast<uint32_t>(to.node), to.port});
}

template <class Number>
bool ReadHexadecimal(std::string_view digits, Number& value) {
    const auto result = std::from_chars(digits.begin(), digits.end(), value, 16);
    // from_chars stops at the first character that is no hexadecimal digit, so the whole text
    // counts as a number only if it stopped at the end.
    return result.ec == std::errc() && result.ptr == digits.end();
}

// The length tells the form: a node, network:node, or network:node:port.
std::optional<NetAddress> WIPX_ParseAddress(std::string_view text) {
    // NODE_START is 9 and NODE_END is 21. A text of 12 characters is a bare node, one of 21 has no
    // port, and with a five-digit port it reaches the limit of 27.
    constexpr size_t NODE_START = NETWORK_DIGITS + 1, NODE_END = NODE_START + NODE_DIGITS;
    // The port in use serves when the text names none. A bare node leaves the network zero, which
    // matches any other.
    NetAddress address{.port = static_cast<uint16_t>(net_port_in_use)};
    if (text.size() == NODE_DIGITS)
        return ReadHexadecimal(text, address.node) ? std::optional(address) : std::nullopt;

    if (text.size() < NODE_END || text.size() > NODE_END + 1 + MAX_PORT_DIGITS ||
        !ReadHexadecimal(text.substr(0, NETWORK_DIGITS), address.network) ||
        !ReadHexadecimal(text.substr(NODE_START, NODE_DIGITS), address.node))
        return std::nullopt;
    if (text.size() > NODE_END)
        address.port = static_cast<uint16_t>(Com_DecimalInt(text.substr(NODE_END + 1)));
    return address;
}

// A network number that starts with a zero byte stands for any.
AddressMatch WIPX_CompareAddresses(const NetAddress& a, const NetAddress& b) {
    // Networks 01000000 and 12000000 differ, but 00000001 agrees with both, and then the nodes
    // decide.
    const bool both_known = a.network >> 24 != 0 && b.network >> 24 != 0;
    if ((both_known && a.network != b.network) || a.node != b.node)
        return AddressMatch::Different;
    return a.port != b.port ? AddressMatch::SameHost : AddressMatch::Equal;
}

} // namespace

// No name server is involved, so the lookups are the same functions as the numeric ones. The local
// address is known from WIPX_Init, so lookup_local_address keeps its empty default.
LanSocketDriver ipx_driver{
    .init = WIPX_Init,
    .create_socket = WIPX_CreateSocket,
    .destroy_socket = WIPX_DestroySocket,
    .query_socket_address = WIPX_QuerySocketAddress,
    .receive_from = WIPX_ReceiveFrom,
    .send_to = WIPX_SendTo,
    .format_address = WIPX_FormatAddress,
    .parse_address = WIPX_ParseAddress,
    .lookup_host_address = WIPX_ParseAddress,
    .lookup_host_name = WIPX_FormatAddress,
    .compare_addresses = WIPX_CompareAddresses,
    .broadcast_node = BROADCAST_NODE,
};
