// The address of a datagram socket, in either address family.
#pragma once

#include <array>
#include <cstdint>

// Only the LAN driver that made an address formats, parses or compares it.
struct NetAddress {
    uint32_t network = 0;          // IPX only
    std::array<uint8_t, 6> node{}; // an IPv4 address fills the last four bytes
    uint16_t port = 0;
};
