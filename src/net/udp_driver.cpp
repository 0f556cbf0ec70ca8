// The UDP driver. An address reads "a.b.c.d:port".
#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/numbers.h"
#include "net/lan_driver.h"
#include "net/net.h"

namespace {

// Fits UDP sockets to the driver table at the end, turning Endpoint into NetAddress and back.
// WINS_Init runs first and settles the address that every later socket is bound to. The machine's
// own address is looked up only when needed, and then supplies the groups missing from a partial
// address as well as the address reported for a socket.
constexpr std::string_view ANY_ADDRESS_TEXT = "INADDR_ANY";

uint32_t wins_bind_address = IP_ANY;
uint32_t wins_local_address = IP_ANY; // not known until -ip gives it or it is looked up

NetAddress ToAddress(Endpoint endpoint) {
    return {.node = endpoint.ip, .port = endpoint.port};
}

std::string Dotted(uint32_t ip) {
    return Com_Format("%u.%u.%u.%u", ip >> 24, ip >> 16 & 0xFF, ip >> 8 & 0xFF, ip & 0xFF);
}

std::string WINS_FormatAddress(const NetAddress& address) {
    return Dotted(static_cast<uint32_t>(address.node)) + ':' + std::to_string(address.port);
}

int WINS_CreateSocket(int port) {
    const Endpoint local{wins_bind_address, static_cast<uint16_t>(port)};
    // A fixed port that cannot be bound stops the program. With port 0 the system picks a free
    // one, and the caller has to handle NO_SOCKET.
    const int socket = Udp_Open(local);
    if (socket == NO_SOCKET && port != 0)
        Sys_Fatal("Unable to bind to %s", WINS_FormatAddress(ToAddress(local)).c_str());
    return socket;
}

// Needed once the engine listens, searches or completes an address; until then the address text is what the command
// line gave.
void WINS_LookupLocalAddress() {
    // Keeps an address that -ip gave or an earlier call found.
    if (wins_local_address != IP_ANY)
        return;
    wins_local_address = Sys_InterfaceAddress();
    net_tcpip_address = Dotted(wins_local_address);
}

int WINS_Init() {
    if (COM_HasArg("-noudp"))
        return NO_SOCKET;
    Lan_NameServerAfterMachine();
    wins_bind_address = wins_local_address = Lan_BindAddress();

    const int control_socket = WINS_CreateSocket(0);
    if (control_socket == NO_SOCKET) {
        // An address that was asked for must work; without one the engine carries on with this
        // driver unavailable.
        if (wins_bind_address != IP_ANY)
            Sys_Fatal("Unable to bind to %s", WINS_FormatAddress({.node = wins_bind_address}).c_str());
        Con_Write("WINS_Init: Unable to open control socket\n");
        return NO_SOCKET;
    }
    net_tcpip_address = wins_bind_address == IP_ANY ? ANY_ADDRESS_TEXT : *COM_ArgAfter("-ip");
    Con_Write("Winsock TCP/IP Initialized\n");
    return control_socket;
}

NetAddress WINS_QuerySocketAddress(int socket) {
    // Only the port is the socket's own: one bound to IP_ANY has no single address to report.
    return ToAddress({wins_local_address, Udp_LocalEndpoint(socket).port});
}

Received<NetAddress> WINS_ReceiveFrom(int socket, std::span<uint8_t> buffer) {
    const Received<Endpoint> received = Udp_Receive(socket, buffer);
    return {received.arrival, received.size, ToAddress(received.from)};
}

bool WINS_SendTo(int socket, ByteSpan packet, const NetAddress& to) {
    return Udp_Send(socket, packet, {static_cast<uint32_t>(to.node), to.port});
}

// Takes ":port" off the end of the text.
uint16_t TakePort(std::string_view& text) {
    // "10.1:26001" leaves "10.1" and gives 26001. Without a colon the text stays whole and the
    // port in use is taken.
    const size_t colon = text.find(':');
    const int port = colon == std::string_view::npos ? net_port_in_use : Com_DecimalInt(text.substr(colon + 1));
    text = text.substr(0, colon);
    return static_cast<uint16_t>(port);
}

// Leading groups that are left out are those of the local address.
std::optional<NetAddress> WINS_ParsePartialAddress(std::string_view text) {
    constexpr int MAX_GROUPS = 4;
    constexpr size_t MAX_DIGITS = 3;
    const uint16_t port = TakePort(text);
    // The bool counts as 0 or 1, so one leading dot is dropped and ".7" reads like "7".
    text.remove_prefix(text.starts_with('.'));

    uint32_t given = 0, mask = ~0u;
    for (int groups = 1; groups <= MAX_GROUPS; groups++) {
        const std::string_view group = text.substr(0, text.find('.'));
        const int value = Com_DecimalInt(group);
        if (group.empty() || group.size() > MAX_DIGITS || !std::all_of(group.begin(), group.end(), Com_IsDigit) ||
            value > UINT8_MAX)
            break;
        given = given << 8 | static_cast<uint32_t>(value);
        mask <<= 8;
        // No dot is left, so this was the last group. A trailing dot or a fifth group never gets
        // here and the text is refused.
        if (group.size() == text.size())
            return ToAddress({(wins_local_address & mask) | given, port});
        text.remove_prefix(group.size() + 1);
    }
    return std::nullopt;
}

std::optional<NetAddress> WINS_LookupHostAddress(std::string_view text) {
    // Text that starts with a digit or a dot is taken as numeric and never looked up as a host
    // name. Empty text fails in the parser.
    if (text.empty() || Com_IsDigit(text[0]) || text[0] == '.') {
        WINS_LookupLocalAddress(); // which the parts that are left out come from
        return WINS_ParsePartialAddress(text);
    }
    const uint16_t port = TakePort(text);
    const std::optional<uint32_t> ip = Sys_AddressOfHost(std::string(text));
    return ip ? std::optional(ToAddress({*ip, port})) : std::nullopt;
}

std::string WINS_LookupHostName(const NetAddress& address) {
    return Sys_NameOfHost(static_cast<uint32_t>(address.node)).value_or(WINS_FormatAddress(address));
}

AddressMatch WINS_CompareAddresses(const NetAddress& a, const NetAddress& b) {
    // The host is compared before the port, so SameHost means equal addresses with different
    // ports.
    return a.node != b.node ? AddressMatch::Different : a.port != b.port ? AddressMatch::SameHost : AddressMatch::Equal;
}

} // namespace

// `parse_address` uses the local address as it stands, while `lookup_host_address` first makes
// sure that it is known.
LanSocketDriver udp_driver{
    .init = WINS_Init,
    .create_socket = WINS_CreateSocket,
    .destroy_socket = Udp_Close,
    .query_socket_address = WINS_QuerySocketAddress,
    .receive_from = WINS_ReceiveFrom,
    .send_to = WINS_SendTo,
    .format_address = WINS_FormatAddress,
    .parse_address = WINS_ParsePartialAddress,
    .lookup_host_address = WINS_LookupHostAddress,
    .lookup_host_name = WINS_LookupHostName,
    .lookup_local_address = WINS_LookupLocalAddress,
    .compare_addresses = WINS_CompareAddresses,
    .broadcast_node = IP_BROADCAST,
};
