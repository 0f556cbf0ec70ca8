// The datagram driver's start, its accept sockets and its end.
#include "net/datagram.h"

#include "core/args.h"
#include "core/command.h"

#include <utility>

namespace {

// Brings the LAN drivers up and down beneath the datagram driver and gives connections their
// sockets. Starting asks the drivers in lan_driver_table for a control socket, and those that give
// one join lan_drivers, the list that listening and stopping walk. A driver in that list keeps its
// control socket until the stop, but has an accept socket only while listening is on. The
// statistics command is added before the -nolan test, so it exists even when the driver declines
// to start.
bool Datagram_Start() {
    Cmd_AddCommand("net_stats", Datagram_StatsCommand);
    if (COM_HasArg("-nolan"))
        return false;
    for (LanSocketDriver* driver : lan_driver_table)
        if ((driver->control_socket = driver->init()) != NO_SOCKET)
            lan_drivers.push_back(driver);
    Cmd_AddCommands({{"test", Datagram_PlayerInfoCommand}, {"test2", Datagram_RuleInfoCommand}});
    return true;
}

// A repeated call with the same value changes nothing, so a new port takes effect only after
// listening goes off and on again.
void Datagram_SetListening(bool on) {
    for (LanSocketDriver* driver : lan_drivers) {
        if (on && driver->accept_socket == NO_SOCKET) {
            driver->lookup_local_address();
            driver->accept_socket = driver->create_socket(net_port_in_use);
        }
        if (!on && driver->accept_socket != NO_SOCKET)
            driver->destroy_socket(std::exchange(driver->accept_socket, NO_SOCKET));
    }
}

void Datagram_Stop() {
    Datagram_SetListening(false);
    for (LanSocketDriver* driver : lan_drivers)
        driver->destroy_socket(std::exchange(driver->control_socket, NO_SOCKET));
    lan_drivers.clear();
}

void Datagram_CloseSocket(zsocket& socket) {
    socket.lan_driver->destroy_socket(socket.lan_socket);
}

} // namespace

zsocket* Datagram_NewConnection(LanSocketDriver& driver, const NetAddress& peer) {
    zsocket* socket = NET_AllocSocket(datagram_driver);
    if (!socket)
        return nullptr;
    socket->lan_socket = driver.create_socket(0);
    if (socket->lan_socket == NO_SOCKET) {
        // The record goes straight back to the pool: closing it would go through lan_driver, which
        // is not set yet.
        NET_FreeZSocket(*socket);
        return nullptr;
    }
    socket->lan_driver = &driver;
    socket->address = peer;
    socket->address_text = driver.format_address(peer);
    return socket;
}

const NetworkDriver datagram_driver{
    .start = Datagram_Start,
    .stop = Datagram_Stop,
    .set_listening = Datagram_SetListening,
    .find_hosts = Datagram_FindHosts,
    .connect = Datagram_Open,
    .accept_new = Datagram_AcceptNew,
    .refuse_new = Datagram_RefuseNew,
    .close_socket = Datagram_CloseSocket,
    .receive = Datagram_Receive,
    .send_reliable = Datagram_SendReliable,
    .send_unreliable = Datagram_SendUnreliable,
    .reliable_ready = Datagram_ReliableReady,
};
