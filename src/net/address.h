// The address of a datagram socket, in either address family.
#pragma once

#include <cstdint>

// Only the LAN driver that made an address formats, parses or compares it.
struct NetAddress {
    uint32_t network = 0; // IPX only
    uint64_t node = 0;    // 48 bits of an IPX node, or an IPv4 address
    uint16_t port = 0;
};
