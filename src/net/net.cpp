// The network's front end: the pool of connections, the dispatch to their drivers, and timed work.
#include "net/net.h"

#include "core/args.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "core/numbers.h"
#include "net/driver.h"
#include "net/server_list.h"
#include "platform/clock.h"

#include <utility>

namespace {

// Keeps the pool of connections and passes each operation to the driver that owns the connection.
// Records move between net_free_sockets and net_active_sockets through NET_AllocSocket and
// NET_FreeZSocket. NET_Init has to fill the pool before it starts the drivers, and NET_Stop closes
// the connections while the drivers still run. Opening and accepting try the started drivers in
// order and take the first that gives a connection. Remote connections also get a time-out and
// message counts, and NET_Service runs the timed work that is due.
constexpr int MAX_PORT = 65534;

// The seconds of silence after which NET_GetMessage drops a remote connection. Loopback
// connections have no such limit.
cvar net_messagetimeout{"net_messagetimeout", "300"};

// Nothing reads these; they are kept so that configuration files which set them stay whole.
cvar serial_settings[] = {
    {"_config_com_port", "0x3f8", CVAR_ARCHIVE},   {"_config_com_irq", "4", CVAR_ARCHIVE},
    {"_config_com_baud", "57600", CVAR_ARCHIVE},   {"_config_com_modem", "1", CVAR_ARCHIVE},
    {"_config_modem_dialtype", "T", CVAR_ARCHIVE}, {"_config_modem_clear", "ATZ", CVAR_ARCHIVE},
    {"_config_modem_init", "", CVAR_ARCHIVE},      {"_config_modem_hangup", "AT H", CVAR_ARCHIVE},
};

struct ScheduledPoll {
    double time;
    void (*procedure)();
};

std::vector<ScheduledPoll> net_poll_queue; // earliest first
bool net_accepting = false;

// Goes by the driver, not the machine: a client on this machine that came through the datagram
// driver counts as remote.
bool IsRemote(const zsocket& socket) {
    return socket.net_driver != &loopback_driver;
}

// Also refreshes net_clock, which the callers need: the time-out in NET_GetMessage and the resend
// timer in Datagram_Receive compare against it. A null socket fails without a complaint.
bool IsOpen(const zsocket* socket, const char* complainer = nullptr) {
    if (socket && socket->disconnected && complainer)
        Con_Write("%s: disconnected socket\n", complainer);
    NET_UpdateTime();
    return socket && !socket->disconnected;
}

// The record stays out of the pool until its owner closes it, or a newcomer could be given one that is still in use.
void Disconnect(zsocket& socket) {
    socket.net_driver->close_socket(socket);
    socket.disconnected = true;
}

void SetListening(bool on) {
    net_accepting = on;
    // Reaches only drivers that have started, so NET_Init calls this after filling the table.
    for (const NetworkDriver* driver : net_driver_table)
        driver->set_listening(on);
}

void NET_ListenCommand() {
    if (Cmd_ArgCount() < 2)
        return Con_Write("\"listen\" is \"%u\"\n", unsigned{net_accepting});
    SetListening(Com_ParseInt(Cmd_Arg(1)) != 0);
}

void NET_MaxPlayersCommand() {
    const ServerSummary server = net_hooks.describe_server();
    if (Cmd_ArgCount() < 2)
        return Con_Write("\"maxplayers\" is \"%i\"\n", server.max_clients);
    if (server.active)
        return Con_Write("maxplayers can not be changed while a server is running.\n");

    const int wanted = Com_ParseInt(Cmd_Arg(1));
    // A wish of 0 becomes 1, and one above slot_limit becomes slot_limit. Only the second case is
    // reported.
    const int count = std::clamp(wanted, 1, server.slot_limit);
    if (wanted > count)
        Con_Write("\"maxplayers\" set to \"%i\"\n", count);
    // More than one player needs listening, and one player needs none. Going from 1 to 4 while not
    // listening queues "listen 1"; going back to 1 queues "listen 0".
    if ((count > 1) != net_accepting)
        Cbuf_AddText(net_accepting ? "listen 0\n" : "listen 1\n");
    net_hooks.set_max_clients(count);
    if (count == 1)
        Cvar_Set("coop", "0");
    // A single player has both modes off. With more, deathmatch is on unless coop is.
    Cvar_Set("deathmatch", count == 1 || coop.IsOn() ? "0" : "1");
}

void NET_PortCommand() {
    if (Cmd_ArgCount() < 2)
        return Con_Write("\"port\" is \"%i\"\n", net_port_in_use);
    const int port = Com_ParseInt(Cmd_Arg(1));
    if (port < 1 || port > MAX_PORT)
        return Con_Write("Bad value, must be between 1 and 65534\n");
    net_default_port = net_port_in_use = port;
    // An open accept socket stays on its old port, and "listen 1" alone would leave it there.
    // Going off first closes it, so that it opens again on the new port.
    if (net_accepting)
        Cbuf_AddText("listen 0\nlisten 1\n");
}

// The names are tried in this order and the first one present decides, so -port wins over the
// other two.
int PortFromCommandLine() {
    for (std::string_view name : {"-port", "-udpport", "-ipxport"}) {
        if (!COM_HasArg(name))
            continue;
        const int port = Com_ParseInt(COM_ArgAfter(name).value_or(""));
        if (port < 1 || port > UINT16_MAX)
            Sys_Fatal("NET_Init: you must specify a number after -port");
        return port;
    }
    return NET_STANDARD_PORT;
}

zsocket* ConnectThroughAnyDriver(std::string_view host) {
    // The loopback driver comes first but takes only "local", so any other host falls through to
    // the datagram driver.
    for (const NetworkDriver* driver : net_driver_table)
        if (zsocket* socket = driver->connect(host))
            return socket;
    return nullptr;
}

void SearchAndWait(SearchOptions options) {
    NET_ServerListCommand(options);
    while (NET_SearchInProgress()) {
        Sys_Nap();
        // The caller's own frame stands still during this loop, so polls that fall due have to be
        // run from here.
        NET_Service();
    }
}

zsocket* ConnectToOnlyServer() {
    SearchAndWait({});
    // With no server or several there is no single choice, and the connection is not made.
    if (server_list.size() != 1)
        return nullptr;
    // A copy, so that the name and address stay good if server_list changes while connecting.
    const ServerListEntry entry = server_list[0];
    Con_Write("Connecting to...\n%s @ %s\n\n", entry.name.c_str(), entry.address_text.c_str());
    return ConnectThroughAnyDriver(entry.address_text);
}

zsocket* ConnectToNamedServer(std::string_view host) {
    if (Com_EqualsNoCase(host, "local"))
        return sys_dedicated_mode ? nullptr : loopback_driver.connect("local");
    // A server that is already listed is used without another search.
    if (!NET_FindListedServer(host))
        SearchAndWait({.silent = true});
    const ServerListEntry* entry = NET_FindListedServer(host);
    // A host that matches no listed server goes to the drivers as it was typed, since it may be an
    // address.
    return ConnectThroughAnyDriver(entry ? entry->address_text.view() : host);
}

} // namespace

void NET_Init() {
    net_default_port = net_port_in_use = PortFromCommandLine();

    // The local client has a connection of its own.
    const int pool_size = net_hooks.describe_server().slot_limit + !sys_dedicated_mode;
    // The lists hold pointers into this array, and a record keeps its place in it for good.
    for (zsocket& socket : Hunk_AllocArray<zsocket>(pool_size, "zsocket"))
        net_free_sockets.push_back(&socket);
    net_active_sockets.reserve(pool_size);

    Cvar_RegisterVariables({&net_messagetimeout, &hostname});
    for (cvar& setting : serial_settings)
        Cvar_RegisterVariable(setting);
    Cmd_AddCommands({
        {"slist", [] { NET_ServerListCommand(); }},
        {"listen", NET_ListenCommand},
        {"maxplayers", NET_MaxPlayersCommand},
        {"port", NET_PortCommand},
    });

    // The order here becomes the order of net_driver_table, and so the order in which drivers are
    // asked to connect and accept.
    for (const NetworkDriver* driver : {&loopback_driver, &datagram_driver})
        if (driver->start())
            net_driver_table.push_back(driver);
    SetListening(sys_dedicated_mode || COM_HasArg("-listen"));

    if (!net_ipx_address.empty())
        Con_DevWrite("IPX address %s\n", net_ipx_address.c_str());
    if (!net_tcpip_address.empty())
        Con_DevWrite("TCP/IP address %s\n", net_tcpip_address.c_str());
}

void NET_Stop() {
    // Each close takes the last record off the list, which ends the loop. This has to come before
    // the drivers stop, because closing goes through them.
    while (!net_active_sockets.empty())
        NET_CloseSocket(net_active_sockets.back());
    for (const NetworkDriver* driver : net_driver_table)
        driver->stop();
    net_driver_table.clear();
}

double NET_UpdateTime() {
    return net_clock = Sys_Seconds();
}

void NET_SchedulePoll(void (*procedure)(), double delay_seconds) {
    const double time = Sys_Seconds() + delay_seconds;
    const auto is_earlier = [&](const ScheduledPoll& poll) { return poll.time < time; };
    // Finds the first poll that is not earlier, so a poll with an equal time goes before those
    // already waiting: 2 added to 1, 2, 4 lands right after the 1.
    net_poll_queue.insert(std::partition_point(net_poll_queue.begin(), net_poll_queue.end(), is_earlier),
                          {time, procedure});
}

void NET_Service() {
    NET_UpdateTime();
    while (!net_poll_queue.empty() && net_poll_queue.front().time <= net_clock) {
        const ScheduledPoll due = net_poll_queue.front();
        // Removed before the call, since the procedure may schedule further polls and so change
        // the queue.
        net_poll_queue.erase(net_poll_queue.begin());
        due.procedure();
    }
}

zsocket* NET_AllocSocket(const NetworkDriver& driver) {
    // The server's player room limits connections as well as the pool does, so null can come back
    // while records are still free.
    if (net_free_sockets.empty() || net_active_count >= net_hooks.describe_server().player_room)
        return nullptr;
    // The record freed last is taken first. The assignment below wipes what its last connection
    // left, and the fields it does not name get their defaults.
    zsocket* socket = net_active_sockets.emplace_back(net_free_sockets.back());
    net_free_sockets.pop_back();
    *socket = {
        .connect_time = net_clock, .disconnected = false, .net_driver = &driver, .last_received_time = net_clock};
    return socket;
}

void NET_FreeZSocket(zsocket& socket) {
    // A record that is not active would enter the free list a second time and could then be given
    // to two connections.
    if (std::erase(net_active_sockets, &socket) == 0)
        Sys_Fatal("NET_FreeZSocket: not active\n");
    net_free_sockets.push_back(&socket);
    socket.disconnected = true;
}

std::string NET_AddressArgument() {
    std::string address = Cmd_Arg(1);
    // Puts back together an address that reached the command as separate words around its colons:
    // the words a, :, b, :, c give a:b:c.
    for (int i = 2; Cmd_Arg(i) == ":"; i += 2)
        address += ':' + Cmd_Arg(i + 1);
    return address;
}

zsocket* NET_OpenConnection(std::string_view host) {
    NET_UpdateTime();
    if (host.empty())
        return ConnectToOnlyServer();
    zsocket* socket = ConnectToNamedServer(host);
    if (!socket) {
        Con_Write("\n");
        NET_PrintServerList();
    }
    return socket;
}

zsocket* NET_AcceptNewConnection() {
    NET_UpdateTime();
    for (const NetworkDriver* driver : net_driver_table)
        if (zsocket* socket = driver->accept_new())
            return socket;
    return nullptr;
}

void NET_RefuseNewConnections(std::string_view reason) {
    NET_UpdateTime();
    for (const NetworkDriver* driver : net_driver_table)
        driver->refuse_new(reason);
}

bool NET_IsLocal(const zsocket& socket) {
    return !IsRemote(socket);
}

// A connection that NET_GetMessage has already disconnected skips the first step and only returns
// its record to the pool. Null, or a record that is already free, changes nothing.
void NET_CloseSocket(zsocket* socket) {
    if (IsOpen(socket))
        Disconnect(*socket);
    if (std::find(net_active_sockets.begin(), net_active_sockets.end(), socket) != net_active_sockets.end())
        NET_FreeZSocket(*socket);
}

NetResult NET_GetMessage(zsocket* socket) {
    if (!IsOpen(socket, "NET_GetMessage"))
        return NetResult::Failed;
    const NetResult result = socket->net_driver->receive(*socket);
    if (!IsRemote(*socket))
        return result;

    // Tested after the driver has read, because Datagram_Receive moves last_received_time forward
    // for whatever the peer sent.
    const bool timed_out = net_clock - socket->last_received_time > net_messagetimeout.value;
    // A message that arrives late still counts; silence alone brings the time-out.
    if (result == NetResult::Failed || (result == NetResult::Nothing && timed_out)) {
        // The record stays in the active list until its owner calls NET_CloseSocket.
        Disconnect(*socket);
        return NetResult::Failed;
    }
    if (result != NetResult::Nothing)
        socket->last_received_time = net_clock;
    reliable_received_count += result == NetResult::Reliable;
    unreliable_received_count += result == NetResult::Unreliable;
    return result;
}

bool NET_ReliableReady(zsocket* socket) {
    // More than a question: on a datagram connection it also sends the next fragment if one is
    // due.
    return IsOpen(socket) && socket->net_driver->reliable_ready(*socket);
}

bool NET_SendMessage(zsocket* socket, const sizebuf& message) {
    // False covers both a closed connection and a driver that cannot take the message yet, so
    // callers that must tell them apart ask NET_ReliableReady first.
    if (!IsOpen(socket, "NET_SendMessage") || !socket->net_driver->send_reliable(*socket, message.Contents()))
        return false;
    reliable_sent_count += IsRemote(*socket);
    return true;
}

bool NET_SendUnreliable(zsocket* socket, const sizebuf& message) {
    if (!IsOpen(socket, "NET_SendMessage") || !socket->net_driver->send_unreliable(*socket, message.Contents()))
        return false;
    unreliable_sent_count += IsRemote(*socket);
    return true;
}

double NET_KeepAliveSeconds() {
    constexpr double MOST_SECONDS = 1;  // the peer's time-out may be shorter than this end's
    constexpr double PER_TIME_OUT = 10; // packets that must all be lost for a time-out
    // A time-out of 300 gives 30, which is held to 1 second; a time-out of 5 gives half a second.
    return std::min(MOST_SECONDS, net_messagetimeout.value / PER_TIME_OUT);
}

// Sends one reliable message to all the sockets and waits, up to the given seconds, until the
// remote ones have acknowledged it. The result lists the connections that said goodbye and counts
// those that failed or were still pending at the end.
SentToAll NET_SendToAll(std::span<zsocket* const> sockets, const sizebuf& message, double seconds,
                        bool (*says_goodbye)()) {
    struct Delivery {
        zsocket* socket;
        bool sent = false;
    };
    std::vector<Delivery> pending;
    for (zsocket* socket : sockets) {
        // Local connections need no waiting. Null entries take the other branch too, where
        // NET_SendMessage turns them down.
        if (socket && IsRemote(*socket))
            pending.push_back({socket});
        else
            NET_SendMessage(socket, message);
    }
    // They are read for their acknowledgements and goodbyes alone, and a reliable message has to come again.
    for (const Delivery& delivery : pending)
        delivery.socket->awaiting_delivery = true;

    // A connection is ready once to take the message, and again when that has been acknowledged.
    SentToAll result;
    // True means that the connection is finished and leaves the pending list.
    const auto advance = [&](Delivery& delivery) {
        zsocket* const socket = delivery.socket;
        if (!NET_ReliableReady(socket)) {
            // Acknowledgements are taken in by reading, so a connection that is not ready has to
            // be read, even before its message could be sent.
            const NetResult read = NET_GetMessage(socket);
            // Asked right after the read, before a message from another connection replaces the
            // one in net_incoming.
            if (read == NetResult::Unreliable && says_goodbye())
                result.gone.push_back(socket);
            else if (read == NetResult::Failed)
                result.missed++;
            else
                return false;
            return true;
        }
        if (!delivery.sent)
            NET_SendMessage(socket, message);
        // Gives the old value: false on the first readiness, when the message has just been sent,
        // and true on the second, when it has been acknowledged.
        return std::exchange(delivery.sent, true);
    };
    // Goes round all pending connections between naps, so a slow one does not hold up the others.
    for (const double deadline = Sys_Seconds() + seconds; !pending.empty() && Sys_Seconds() <= deadline; Sys_Nap())
        for (auto delivery = pending.begin(); delivery != pending.end();)
            delivery = advance(*delivery) ? pending.erase(delivery) : delivery + 1;
    // Clears the mark on finished connections as well. While it is set, ReceiveFragment leaves the
    // peer's next reliable fragment unacknowledged.
    for (zsocket* socket : sockets) {
        if (socket)
            socket->awaiting_delivery = false;
    }
    result.missed += static_cast<int>(pending.size());
    return result;
}
