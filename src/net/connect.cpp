// The client's side of the control packets: finding servers, and asking one for a connection.
#include "core/console.h"
#include "net/datagram.h"
#include "net/server_list.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <utility>

namespace {

// The server drops a connection that has never heard from its client once the client would have stopped asking, so
// a client that has its answer says so at once, with empty messages, a few in case one is lost.
constexpr int ARRIVAL_NOTICES = 3;

// Takes the body of a server-info reply in the order in which AnswerServerInfo writes it: address,
// host name, level, players, room, protocol version. The server is known by the address in the
// body, not by the packet's sender, and a second reply from one already listed on this driver is
// dropped.
void ListReplyingServer(LanSocketDriver& driver) {
    const std::optional<NetAddress> address = driver.parse_address(InMsg_String());
    // The lambda dereferences address without a test, so it may run only after the check for null
    // that stands first in the condition below.
    const auto is_same = [&](const ServerListEntry& entry) {
        return entry.lan_driver == &driver && driver.compare_addresses(entry.address, *address) == AddressMatch::Equal;
    };
    if (!address || std::any_of(server_list.begin(), server_list.end(), is_same))
        return;

    const std::string name = InMsg_String(), map = InMsg_String();
    const int users = InMsg_Byte(), max_users = InMsg_Byte();
    const bool compatible = InMsg_Byte() == NET_PROTOCOL_VERSION;
    // Tested after the last read, so a reply that ends early is not listed at all. A server with
    // another protocol version is listed with a star before its name.
    if (!inmsg_overrun)
        NET_ListServer({compatible ? name : '*' + name, map, driver.format_address(*address), users, max_users, &driver,
                        *address});
}

void Datagram_FindHostsOnDriver(LanSocketDriver& driver, bool send) {
    if (send) {
        // At the port in use now, so that servers are found on a port that the network menu or `port` chose.
        const NetAddress everyone{.node = driver.broadcast_node, .port = static_cast<uint16_t>(net_port_in_use)};
        driver.lookup_local_address();
        ControlPacket::Greeting(ctlreq_serverinfo).Send(driver, driver.control_socket, everyone);
    }
    const NetAddress own = driver.query_socket_address(driver.control_socket);
    Datagram_ForEachControl(driver, driver.control_socket, [&](const ControlMessage& message) {
        if (message.command == ctlrep_serverinfo &&
            driver.compare_addresses(message.from, own) == AddressMatch::Different)
            ListReplyingServer(driver);
        // Returning true asks for the next packet, so one call works through all the replies that
        // are waiting.
        return true;
    });
}

void ShowProgress(const char* text) {
    Con_Write("%s\n", text);
    net_hooks.refresh_screen();
}

// Polls until the try's time is up or the program is asked to exit, and reports both as Nothing.
// The deadline is fixed at the start, so stray packets cannot prolong the wait. The reply's body
// is left in the incoming message for Handshake to read.
ControlMessage AwaitReply(const zsocket& socket) {
    const LanSocketDriver& driver = *socket.lan_driver;
    for (const double deadline = NET_UpdateTime() + SECONDS_A_TRY;
         NET_UpdateTime() < deadline && !Sys_ExitRequested();) {
        const ControlMessage reply = Datagram_ReadControl(driver, socket.lan_socket);
        const bool from_server = driver.compare_addresses(reply.from, socket.address) == AddressMatch::Equal;
        if (reply.arrival == Arrival::Error || (from_server && reply.command != NOT_A_CONTROL_PACKET))
            return reply;
        // It naps only when no packet was there; after a packet from someone else it reads the
        // next at once.
        if (reply.arrival == Arrival::Nothing)
            Sys_Nap();
    }
    return {Arrival::Nothing};
}

// The first reply or socket error ends the tries. After an exit request each wait returns at once,
// so the remaining tries pass quickly.
ControlMessage RequestConnection(const zsocket& socket) {
    ShowProgress("trying...");
    for (int attempt = 0; attempt < CONNECT_TRIES; attempt++) {
        ControlPacket::Greeting(ctlreq_connect).Send(*socket.lan_driver, socket.lan_socket, socket.address);
        if (const ControlMessage reply = AwaitReply(socket); reply.arrival != Arrival::Nothing)
            return reply;
        ShowProgress("still trying...");
    }
    return {Arrival::Nothing};
}

// The result is false in every case, so that Handshake can report and return in one statement.
bool Fail(const char* reason) {
    Con_Write("%s\n", reason);
    net_return_reason = reason;
    return false;
}

bool Handshake(zsocket& socket) {
    const ControlMessage reply = RequestConnection(socket);
    if (reply.arrival != Arrival::Packet)
        return Fail(reply.arrival == Arrival::Error ? "Network Error" : "No Response");
    if (reply.command == ctlrep_reject) {
        const std::string reason = InMsg_String();
        // Printed without a line break of its own, because the server's reasons, such as "Server
        // is full.\n", bring one.
        Con_Write("%s", reason.c_str());
        net_return_reason = reason;
        return false;
    }
    // Read before the command is checked, so that an unexpected command and an accept too short to
    // hold a port both end as a bad response.
    const int port = InMsg_Long();
    if (reply.command != ctlrep_accept || inmsg_overrun)
        return Fail("Bad Response");

    socket.address_text = socket.lan_driver->lookup_host_name(socket.address);
    // The request went to the port that the server shares among all callers, and the accept names
    // the port of the socket made for this client. The switch must come before the notices below,
    // or they would miss the new connection.
    socket.address.port = static_cast<uint16_t>(port);
    // The connection's silence is counted from now, not from when asking began.
    socket.last_received_time = NET_UpdateTime();
    for (int notice = 0; notice < ARRIVAL_NOTICES; notice++)
        Datagram_SendUnreliable(socket, {});
    Con_Write("Connection accepted\n");
    return true;
}

zsocket* Datagram_OpenOnDriver(LanSocketDriver& driver, std::string_view host) {
    const std::optional<NetAddress> address = driver.lookup_host_address(host);
    zsocket* socket = address ? Datagram_NewConnection(driver, *address) : nullptr;
    if (socket && !Handshake(*socket))
        NET_CloseSocket(std::exchange(socket, nullptr));
    return socket;
}

} // namespace

void Datagram_FindHosts(bool send) {
    for (LanSocketDriver* driver : lan_drivers)
        Datagram_FindHostsOnDriver(*driver, send);
}

zsocket* Datagram_Open(std::string_view host) {
    // The flag is taken and cleared at the start, so it holds for this one attempt whether or not
    // it succeeds.
    const bool from_menu = std::exchange(net_return_on_error, false);
    net_return_reason = "";
    // The first driver that connects wins. If none does, net_return_reason keeps the reason of the
    // last handshake that failed, and stays empty if no driver could resolve the host.
    for (LanSocketDriver* driver : lan_drivers)
        if (zsocket* socket = Datagram_OpenOnDriver(*driver, host))
            return socket;
    if (from_menu)
        net_hooks.return_to_menu();
    return nullptr;
}
