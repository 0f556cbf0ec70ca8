// A LAN driver: the sockets and addresses of one address family, under the datagram driver.
#pragma once

#include "core/bytes.h"
#include "net/address.h"
#include "platform/udp.h"

#include <array>

constexpr int NO_SOCKET = -1;

enum class AddressMatch { Different, SameHost, Equal };

struct LanSocketDriver {
    // Returns the control socket, or NO_SOCKET when the driver is not available.
    int (*init)();

    // Port 0 picks a free one and may give NO_SOCKET; any other that cannot be had is fatal.
    int (*create_socket)(int port);
    void (*destroy_socket)(int socket);
    NetAddress (*query_socket_address)(int socket);

    Received<NetAddress> (*receive_from)(int socket, std::span<uint8_t> buffer);
    bool (*send_to)(int socket, ByteSpan packet, const NetAddress& to);

    std::string (*format_address)(const NetAddress& address);
    // An address in numbers, which may leave parts out. Never waits.
    std::optional<NetAddress> (*parse_address)(std::string_view text);
    // These two may ask a name server.
    std::optional<NetAddress> (*lookup_host_address)(std::string_view text);
    std::string (*lookup_host_name)(const NetAddress& address);
    // Learns the address at which others reach this machine, unless that is known, as the IPX driver's is from the
    // start. Comes before listening and before each broadcast.
    void (*lookup_local_address)() = [] {};
    AddressMatch (*compare_addresses)(const NetAddress& a, const NetAddress& b);

    uint64_t broadcast_node = 0;    // reaches every host of the local network
    int control_socket = NO_SOCKET; // searches go through it
    int accept_socket = NO_SOCKET;  // open while listening
};

extern LanSocketDriver udp_driver, ipx_driver;

// The drivers that Datagram_Start tries, in order.
inline std::vector<LanSocketDriver*> lan_driver_table{&udp_driver, &ipx_driver};

// For both drivers: the interface that -ip names, or IP_ANY.
uint32_t Lan_BindAddress();

// For both drivers: the address at which others reach this machine.
uint32_t Lan_LocalAddress();

// For both drivers: gives an unnamed server the machine's name.
void Lan_NameServerAfterMachine();
